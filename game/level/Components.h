#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers the component types of the level folder (called by RegisterGameComponents).
void RegisterLevelComponents(engine::ComponentRegistry& registry);

} // namespace game
