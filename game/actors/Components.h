#pragma once

namespace game {

/// Registers the character and scripted-event behaviours (Enemy, the runners, triggers and
/// props) for scene files.
void RegisterActorsComponents();

} // namespace game
