#pragma once

namespace game {

/// Registers the component types of the weapon folder (called by RegisterGameComponents).
void RegisterWeaponComponents();

} // namespace game
