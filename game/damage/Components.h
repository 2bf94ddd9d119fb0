#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers the component types of the damage folder (called by RegisterGameComponents).
void RegisterDamageComponents(engine::ComponentRegistry& registry);

} // namespace game
