#pragma once
// The waypoint path follower: walks its object along a path of scene points while enabled.
// With an enabled NavMeshAgent on the same object (and `useAgent`), it hands each point to the
// agent as its destination, so the walk keeps to the nav mesh at the agent's speed; otherwise
// it moves the object straight from point to point at `speed` (vehicles, props).
//
//   {"type": "WaypointMover", "waypoints": ["/Level_01/EscapePath/P0", "/Level_01/EscapePath/P1"],
//    "speed": 6, "loop": false, "enabled": false}
//
// At the last point it stops there (finished) unless `loop` takes it back to the first.
// Disabled, it halts where it is and goes on to the same point when enabled again. Stop and
// StopMoving (the engine::Mover seam) halt it and its agent's walk for good.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Mover.h"

namespace engine {

class NavMeshAgent;

class WaypointMover : public Behaviour, public Mover {
public:
    /// The path's points in walking order.
    std::vector<Ref<Transform>> waypoints;
    /// Metres per second when it moves the object itself.
    float speed = 3;
    /// Degrees per second it turns to face where it goes when it moves the object itself
    /// (0: keeps its rotation).
    float turnSpeed = 360;
    /// After the last point, on to the first again.
    bool loop = false;
    /// A point counts as reached this close, metres.
    float arriveDistance = 0.2f;
    /// Walk through the object's NavMeshAgent when it has an enabled one.
    bool useAgent = true;

    static void Fields(FieldSet<WaypointMover>& f) {
        f("waypoints", &WaypointMover::waypoints)("speed", &WaypointMover::speed, FieldRange::AtLeast(0))(
            "turnSpeed", &WaypointMover::turnSpeed, FieldRange::AtLeast(0))("loop", &WaypointMover::loop)(
            "arriveDistance", &WaypointMover::arriveDistance, FieldRange::AtLeast(0))(
            "useAgent", &WaypointMover::useAgent);
    }

    /// The point it is heading for (index into `waypoints`).
    int currentIndex() const { return current_; }
    /// It reached the last point and does not loop.
    bool finished() const { return finished_; }
    /// Halts where it is: disables itself and ends the agent's walk to its point.
    void Stop();
    void StopMoving() override { Stop(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    NavMeshAgent* Agent() const;
    /// The point is reached: on to the next, or finished.
    void Advance();
    bool MoveSelf(const Vec3& target, float dt);

    int current_ = 0;
    bool finished_ = false;
    int handedToAgent_ = -1;  // the point the agent was last sent to
};

} // namespace engine
