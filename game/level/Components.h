#pragma once

namespace game {

/// Registers the component types of the level folder (called by RegisterGameComponents).
void RegisterLevelComponents();

} // namespace game
