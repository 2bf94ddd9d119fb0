#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers the main-menu scene's component types.
void RegisterMenuComponents(engine::ComponentRegistry& registry);

} // namespace game
