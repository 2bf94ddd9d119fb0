#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers the component types of the gameplay interface (called by RegisterGameComponents).
void RegisterUiComponents(engine::ComponentRegistry& registry);

} // namespace game
