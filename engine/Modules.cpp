/*
 * Puts one instance of each engine system into a world, and hands one component registry to six
 * modules in turn. InstallModules takes over the sound device given in its options. The two
 * functions share no state here.
 */
#include "engine/Modules.h"

#include <stdexcept>

#include "engine/anim/RegisterComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/RegisterComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Labels.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallModules(World& world, ModuleOptions options) {
    // Input is the first system added below, so finding it means an earlier call has begun.
    // Testing before anything is added leaves the world as it was when this throws.
    if (world.GetSystem<Input>()) throw std::logic_error("the engine's modules are already installed in this world");
    world.AddSystem<Input>(world);
    world.AddSystem<UiSystem>(world);
    world.AddSystem<Labels>();
    world.AddSystem<PhysicsSystem>(world);
    // A null device is replaced here, so AudioSystem always gets a backend.
    world.AddSystem<AudioSystem>(world, options.audio ? std::move(options.audio) : std::make_unique<NullAudio>());
    world.AddSystem<RenderSettings>();
    world.AddSystem<QualitySettings>();
}

void RegisterComponents(ComponentRegistry& registry) {
    physics::RegisterComponents(registry);
    nav::RegisterComponents(registry);
    anim::RegisterComponents(registry);
    ui::RegisterComponents(registry);
    audio::RegisterComponents(registry);
    render::RegisterComponents(registry);
}

} // namespace engine
