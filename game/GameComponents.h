#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers every game component type for scene files, one subsystem folder after another,
/// and the game's statics (see engine/core/StaticFields.h).
/// Call once at start-up, after the engine modules' registration (see RegisterAllComponents in
/// GameContent.h, which does both).
void RegisterGameComponents(engine::ComponentRegistry& registry);

} // namespace game
