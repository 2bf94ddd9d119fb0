#pragma once
// A walker on a nav mesh: give it a destination and it plans a path over its level's mesh
// (NavMeshSurface::For) and walks it, accelerating up to its speed, turning towards where it
// goes, braking so that it halts at its stopping distance, and never leaving the mesh (walls
// slide it along). It moves its object in Update by the frame's game time, so slow motion
// slows it; each agent keeps its own corridor (no avoidance between agents).
//
//   {"type": "NavMeshAgent", "speed": 5, "angularSpeed": 360, "acceleration": 12,
//    "stoppingDistance": 0.5, "enabled": false}
//
//   agent.SetDestination(goal);                 // false: the goal is off the mesh
//   if (agent.pathStatus() == engine::NavPathStatus::Partial) ...   // it gets only close
//   if (agent.hasArrived()) ...
//
// Disabled, it stands where it is and keeps its destination; enabled again it takes up its
// object's position (moved or not meanwhile) and walks on. StopMoving (the engine::Mover
// seam) disables it. Code that moves the object itself should Warp the agent there.

#include <limits>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Mover.h"
#include "engine/nav/NavMesh.h"

class dtPathCorridor;

namespace engine {

class NavMeshAgent : public Behaviour, public Mover {
public:
    /// Top speed, metres per second.
    float speed = 3.5f;
    /// Fastest turn towards the walking direction, degrees per second (0: never turns).
    float angularSpeed = 120;
    /// Metres per second squared, speeding up and (with autoBraking) slowing down.
    float acceleration = 8;
    /// It halts this many metres before the destination (along the path).
    float stoppingDistance = 0;
    /// Slows down ahead of the stopping point instead of halting at full speed.
    bool autoBraking = true;

    static void Fields(FieldSet<NavMeshAgent>& f) {
        // Metres and seconds of walking and running things: beyond these an agent leaves its
        // nav mesh in one step or never counts as moving.
        f("speed", &NavMeshAgent::speed, FieldRange::Between(0, 100))(
            "angularSpeed", &NavMeshAgent::angularSpeed, FieldRange::Between(0, 36000))(
            "acceleration", &NavMeshAgent::acceleration, FieldRange::Between(0, 1000))(
            "stoppingDistance", &NavMeshAgent::stoppingDistance, FieldRange::Between(0, 1000))(
            "autoBraking", &NavMeshAgent::autoBraking);
    }

    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Plans a path from where the object stands to `target` (enabled or not; it walks while
    /// enabled). False, with no path and pathStatus Invalid, when the agent or the target is
    /// not on or near the mesh. A target it cannot reach gives a Partial path to the nearest
    /// reachable point.
    bool SetDestination(const Vec3& target);
    /// The last destination asked for.
    const Vec3& destination() const { return destination_; }
    /// Forgets the path: it brakes no more, it just stands.
    void ResetPath();
    /// Moves the object to the mesh point nearest `position` and keeps the destination
    /// (replanned from there). False, moving nothing, when `position` is off the mesh.
    bool Warp(const Vec3& position);

    bool hasPath() const { return hasPath_; }
    NavPathStatus pathStatus() const { return status_; }
    /// Metres left along the path to its end; infinity without a path.
    float remainingDistance() const { return hasPath_ ? remaining_ : std::numeric_limits<float>::infinity(); }
    /// Whether it has a path and stands within its stopping distance of the path's end.
    bool hasArrived() const { return hasPath_ && remaining_ <= stoppingDistance + kArrivalSlack; }
    /// Metres per second of its last step.
    const Vec3& velocity() const { return velocity_; }
    /// Whether it has found its place on a mesh.
    bool isOnNavMesh() const { return onMesh_; }
    /// The mesh it walks, or null.
    const std::shared_ptr<const NavMesh>& navMesh() const { return mesh_; }

    void StopMoving() override { SetEnabled(false); }

    /// Metres within which it counts as standing at its stopping point.
    static constexpr float kArrivalSlack = 0.01f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Attach();
    bool Plan();
    /// Takes up the object's position if something else moved it.
    void FollowObject();
    float Remaining(const float* corners, int count, const Vec3& from) const;

    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<dtPathCorridor> corridor_;
    Vec3 destination_{0};
    Vec3 placed_{0};  // where it last put its object
    Vec3 velocity_{0};
    float remaining_ = 0;
    NavPathStatus status_ = NavPathStatus::Invalid;
    bool wantsDestination_ = false;
    bool hasPath_ = false;
    bool onMesh_ = false;
    bool reportedOffMesh_ = false;
};

} // namespace engine
