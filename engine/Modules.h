#pragma once
// The engine's modules, installed into a World by its host in one written order, and the
// component types of every module, registered for scene files in one place.
//
// InstallModules adds, in this order (the order their frame hooks run in; see World.h):
//   1. Input           frame start: the events fed since the last frame become this frame's
//                      state; the interface's pointer listener takes its taps here
//   2. UiSystem        frame start: keys and pads move the interface's focus
//   3. Labels          frame start: last frame's immediate-mode labels go
//   4. PhysicsSystem   physics steps: the bodies step and contacts are delivered
//   5. AudioSystem     drawing: voices follow their sources and the listener
//   6. RenderSettings  the scene's sky, fog and ambient light (reset on a scene change)
//   7. QualitySettings the drawing quality the player chose
// and then the host may add:
//   8. RenderSystem    drawing: the frame is built and drawn (the window host installs it with
//                      its renderer; headless runs draw nothing)
//   9. its own modules (after the engine's, so they see this frame's input and interface)
// A module used before it is installed (X::Of) throws, naming the module.
//
//   engine::World world;
//   engine::InstallModules(world, {.audio = engine::OpenALAudio::Create({...})});

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class ComponentRegistry;
class World;

struct ModuleOptions {
    /// The sound device; nullptr: a silent device that still keeps time (headless runs, tests).
    std::unique_ptr<AudioBackend> audio;
};

/// Installs every engine module above into `world`, once (installing twice throws).
void InstallModules(World& world, ModuleOptions options = {});

/// Registers the component types of every engine module for scene files. Call once at
/// start-up; each module's own RegisterComponents(ComponentRegistry&) does its part.
void RegisterComponents(ComponentRegistry& registry);

} // namespace engine
