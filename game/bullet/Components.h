#pragma once

namespace game {

/// Registers the component types of the bullet folder (called by RegisterGameComponents).
void RegisterBulletComponents();

} // namespace game
