#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers the component types of the weapon folder (called by RegisterGameComponents).
void RegisterWeaponComponents(engine::ComponentRegistry& registry);

} // namespace game
