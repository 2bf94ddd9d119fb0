/*
 * Two routes lead to the same run: Update polls the shared DamageManager::isDead flag, while the
 * trigger schedules a delayed call under the name "Running", the name StopMoving needs to cancel
 * it.
 */
#include "game/actors/Civilian_run_AI.h"

#include "engine/physics/Collider.h"
#include "game/actors/RunAction.h"
#include "game/damage/DamageManager.h"
#include "game/damage/Hit_Civilian.h"

namespace game {

void Civilian_run_AI::Start() { _charactor = gameObject().GetComponent<engine::Animator>(); }

void Civilian_run_AI::Running() {
    if (!isActiveAndEnabled()) return;  // stopped meanwhile
    RunAction(gameObject());
}

void Civilian_run_AI::Update() {
    if (DamageManager::isDead) Running();
}

void Civilian_run_AI::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || Hit_Civilian::CivilianDead || !isActiveAndEnabled()) return;
    // Re-entering the trigger during the wait neither queues a second run nor restarts the delay.
    if (!IsInvoking("Running")) Invoke("Running", kRunDelay, [this] { Running(); });
}

void Civilian_run_AI::StopMoving() {
    CancelInvoke("Running");
    SetEnabled(false);
}

} // namespace game
