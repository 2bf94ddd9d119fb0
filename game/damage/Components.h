#pragma once

namespace game {

/// Registers the component types of the damage folder (called by RegisterGameComponents).
void RegisterDamageComponents();

} // namespace game
