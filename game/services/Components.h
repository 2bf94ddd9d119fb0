#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers the component types of the services folder (called by RegisterGameComponents).
void RegisterServicesComponents(engine::ComponentRegistry& registry);

} // namespace game
