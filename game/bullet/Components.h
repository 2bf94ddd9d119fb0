#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers the component types of the bullet folder (called by RegisterGameComponents).
void RegisterBulletComponents(engine::ComponentRegistry& registry);

} // namespace game
