/*
 * Prepares a world for play in two steps: component types go into the global registry, then
 * LoadGameContent fills the world from the content folder. The types must be registered first,
 * since scene files name them.
 */
#include "game/GameContent.h"

#include <mutex>

#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/Modules.h"
#include "engine/model/ModelLibrary.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderAssets.h"
#include "game/GameComponents.h"

namespace game {

void RegisterAllComponents() {
    static std::once_flag once;
    // Further calls do nothing, and a concurrent caller waits until the first has finished
    // registering.
    std::call_once(once, [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterComponents(registry);
        RegisterGameComponents(registry);
    });
}

std::vector<std::string> LoadGameContent(engine::World& world, const std::filesystem::path& contentDir) {
    // Assets first: templates and scenes name them, and their checks look them up.
    engine::ClipSynthesizer::AddAll(world.assets());
    // A failing step does not stop the later ones; their errors are appended, so one run reports
    // them all.
    std::vector<std::string> errors = engine::LoadRenderAssets(world, contentDir);
    for (std::string& e : engine::model::LoadModelFolder(world, contentDir / "models")) errors.push_back(std::move(e));
    for (std::string& e : engine::anim::LoadAnimationFolder(world, contentDir / "animation")) errors.push_back(std::move(e));
    for (std::string& e : engine::LoadNavMeshFolder(world, contentDir / "navmesh")) errors.push_back(std::move(e));
    for (std::string& e : engine::SceneLoader::LoadContent(world, contentDir)) errors.push_back(std::move(e));
    std::error_code ec;
    // With the error_code overload, a missing or unreadable folder gives false instead of an
    // exception, and becomes an ordinary entry in the list.
    if (!std::filesystem::is_directory(contentDir / "scenes", ec))
        errors.push_back((contentDir / "scenes").string() + ": no scenes folder");
    return errors;
}

} // namespace game
