#include "game/actors/Charactor_Run_AI.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/actors/RunAction.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/Gun.h"

namespace game {

void Charactor_Run_AI::Start() { _charactor = gameObject().GetComponent<engine::Animator>(); }

void Charactor_Run_AI::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    RunAction(gameObject());
    if (Gun* gun = Gun::instance.get()) gun->Zooming = false;
}

void Charactor_Run_AI::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Fail")) return;
    GamePlay_UI_Handler* screen = GamePlay_UI_Handler::instance.get();
    // A level ends once: an escape after the end leaves the level's reason as it was.
    if (!screen || screen->levelEnded()) return;
    screen->Level_Failed();
    if (screen->failedText) screen->failedText->text = kEscapeText;
}

} // namespace game
