#pragma once
// How a character breaks into a run, the same for every runner: its animator's bool "Run" goes
// true, and its nav agent and its waypoint path follower are switched on (the follower walks
// the agent along the escape path; see engine::WaypointMover). Repeating it changes nothing.

namespace engine {
class GameObject;
} // namespace engine

namespace game {

/// The animator bool of running.
inline constexpr const char* kRunParameter = "Run";

void RunAction(engine::GameObject& character);

} // namespace game
