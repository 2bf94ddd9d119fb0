#pragma once

namespace game {

/// Registers the main-menu scene's component types.
void RegisterMenuComponents();

} // namespace game
