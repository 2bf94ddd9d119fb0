/*
 * Watches the leader every frame through a chain of early exits, and schedules the run only when
 * the leader is running and the follower is neither running nor already waiting to.
 */
#include "game/actors/Women_run.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointMover.h"
#include "game/actors/RunAction.h"

namespace game {

void Women_run::Update() {
    if (!Enemy || !Enemy->activeInHierarchy()) return;
    const auto* leaderPath = Enemy->GetComponent<engine::WaypointMover>();
    if (!leaderPath || !leaderPath->enabled()) return;
    // Already running: her own path follower is on (or, without one, her agent).
    const auto* ownPath = gameObject().GetComponent<engine::WaypointMover>();
    const auto* ownAgent = gameObject().GetComponent<engine::NavMeshAgent>();
    // If she has a path follower, it alone decides: an agent that is already on does not count as
    // running.
    if (ownPath ? ownPath->enabled() : ownAgent && ownAgent->enabled()) return;
    if (!IsInvoking("Running")) Invoke("Running", kFollowDelay, [this] { Running(); });
}

void Women_run::Running() {
    // She may have been switched off during the delay.
    if (!isActiveAndEnabled()) return;
    RunAction(gameObject());
}

void Women_run::StopMoving() {
    CancelInvoke("Running");
    SetEnabled(false);
}

} // namespace game
