#include "game/actors/CheckAIWorking.h"

#include "engine/core/World.h"
#include "engine/nav/AnimalAI.h"
#include "game/damage/DamageManager.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {

void CheckAIWorking::Update() {
    if (gameObject().GetComponent<engine::AnimalAI>()) return;
    engine::World& w = world();
    if (DamageManager* health = gameObject().GetComponent<DamageManager>(); health && !health->killed) {
        // Counted as a kill that never happened: the level no longer waits for it.
        health->killed = true;
        --GlobalScripts::totalEnemy;
        if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->Complete_level();
    }
    w.log().Write("Destroy ForceFully");
    w.Destroy(gameObject());
    gameObject().SetActive(false);
}

} // namespace game
