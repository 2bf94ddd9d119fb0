/*
 * Walks the points in order, one target at a time: Update passes over points whose objects are
 * gone, then either hands the current one to the agent or moves the object itself, and calls
 * Advance when it is reached. current_ and finished_ survive disabling, while handedToAgent_ does
 * not, so the agent gets its point anew after an enable.
 */
#include "engine/nav/WaypointMover.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

NavMeshAgent* WaypointMover::Agent() const {
    if (!useAgent) return nullptr;
    NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>();
    return agent && agent->enabled() ? agent : nullptr;
}

void WaypointMover::Stop() {
    // Asked for directly rather than through Agent(), so the path is dropped even if the agent is
    // disabled or useAgent was cleared.
    if (NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>(); agent && handedToAgent_ >= 0) agent->ResetPath();
    handedToAgent_ = -1;
    SetEnabled(false);
}

void WaypointMover::OnEnable() { handedToAgent_ = -1; }

void WaypointMover::Advance() {
    // Cleared even if current_ stays the same, as on a looping path of one point, so the agent is
    // sent again.
    handedToAgent_ = -1;
    if (current_ + 1 < static_cast<int>(waypoints.size())) {
        ++current_;
    } else if (loop) {
        current_ = 0;
    } else {
        finished_ = true;
    }
}

bool WaypointMover::MoveSelf(const Vec3& target, float dt) {
    Transform& t = transform();
    const Vec3 here = t.position();
    const Vec3 next = math::MoveTowards(here, target, speed * dt);
    const Vec3 heading = next - here;
    t.SetPosition(next);
    // A purely vertical step has no flat heading to face, so the rotation is kept.
    if (turnSpeed > 0 && math::Magnitude(Vec3(heading.x, 0, heading.z)) > 1e-6f)
        t.SetRotation(math::RotateTowards(t.rotation(), math::LookRotation(Vec3(heading.x, 0, heading.z)), turnSpeed * dt));
    return math::Distance(next, target) <= arriveDistance;
}

void WaypointMover::Update() {
    if (finished_ || waypoints.empty()) return;
    // A point whose object is gone is passed over.
    for (std::size_t skipped = 0; !waypoints[current_] && skipped < waypoints.size() && !finished_; ++skipped) Advance();
    // Still empty here means that a looping path had no live point in a whole round.
    if (finished_ || !waypoints[current_]) return;
    const Vec3 target = waypoints[current_]->position();

    if (NavMeshAgent* agent = Agent()) {
        if (handedToAgent_ != current_) {
            handedToAgent_ = current_;
            agent->SetDestination(target);
        }
        const bool there = agent->hasArrived() || agent->remainingDistance() <= arriveDistance;
        // A point off the mesh (or out of reach) is passed as soon as the agent gets no nearer.
        if (there || !agent->hasPath()) Advance();
        return;
    }
    if (gameObject().GetComponent<NavMeshAgent>() && useAgent) return;  // its agent is off: it waits
    const float dt = world().time().deltaTime();
    if (dt > 0 && MoveSelf(target, dt)) Advance();
}

} // namespace engine
