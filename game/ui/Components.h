#pragma once

namespace game {

/// Registers the component types of the gameplay interface (called by RegisterGameComponents).
void RegisterUiComponents();

} // namespace game
