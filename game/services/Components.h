#pragma once

namespace game {

/// Registers the component types of the services folder (called by RegisterGameComponents).
void RegisterServicesComponents();

} // namespace game
