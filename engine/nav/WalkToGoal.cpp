/*
 * Sends the goal's position to the agent, then again only once the goal has moved further than
 * replanDistance from the point last sent. A missing goal or a disabled agent clears steering_,
 * which forces a fresh send later.
 */
#include "engine/nav/WalkToGoal.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

bool WalkToGoal::arrived() const {
    const NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>();
    return steering_ && agent && agent->hasArrived();
}

void WalkToGoal::Update() {
    NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>();
    if (!agent) {
        if (!reportedNoAgent_) world().log().Write(PathOf(gameObject()) + ": WalkToGoal needs a NavMeshAgent on its object");
        reportedNoAgent_ = true;
        return;
    }
    if (!goal || !agent->enabled()) {
        steering_ = false;  // set the destination again once the agent walks
        return;
    }
    const Vec3 target = goal->position();
    // Measured from the point last sent, so slow drift adds up: at 0.2 m a frame the third frame
    // passes 0.5.
    if (steering_ && math::Distance(target, sentGoal_) <= replanDistance) return;
    sentGoal_ = target;
    steering_ = true;
    agent->SetDestination(target);
}

} // namespace engine
