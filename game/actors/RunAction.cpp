/*
 * Starts whichever running parts a character has: each component is looked up separately, so one
 * without an Animator, agent or path follower still gets the rest.
 */
#include "game/actors/RunAction.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointMover.h"

namespace game {

void RunAction(engine::GameObject& character) {
    if (auto* animator = character.GetComponent<engine::Animator>()) animator->SetBool(kRunParameter, true);
    if (auto* agent = character.GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(true);
    if (auto* path = character.GetComponent<engine::WaypointMover>()) path->SetEnabled(true);
}

} // namespace game
