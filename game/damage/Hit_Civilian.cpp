#include "game/damage/Hit_Civilian.h"

#include "engine/anim/Animator.h"
#include "engine/core/Mover.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Text.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {

void Hit_Civilian::Start() { CivilianDead = false; }

std::size_t Hit_Civilian::StopCivilian() const {
    if (!RootObject) return 0;
    const std::vector<engine::Mover*> movers = RootObject->GetComponents<engine::Mover>();
    for (engine::Mover* mover : movers) mover->StopMoving();
    return movers.size();
}

void Hit_Civilian::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    CivilianDead = true;
    if (RootObject) {
        if (StopCivilian() == 0 && !reportedNoMover_) {
            // Not an error (a civilian may stand still), but content that meant to make it walk
            // should hear that nothing was there to stop.
            reportedNoMover_ = true;
            world().log().Write(engine::PathOf(*RootObject) + ": Hit_Civilian: no mover to stop");
        }
        if (auto* animator = RootObject->GetComponent<engine::Animator>()) {
            animator->SetBool("Died", true);
            animator->SetBool("Run", false);
        }
    }
    Invoke("LevelFailed", kFailDelay, [this] { LevelFailed(); });
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Civilian::LevelFailed() {
    GamePlay_UI_Handler* screen = GamePlay_UI_Handler::instance.get();
    if (!screen) return;
    // A level ends once: a level already ended keeps the reason it ended with.
    const bool alreadyEnded = screen->levelEnded();
    screen->Level_Failed();
    if (!alreadyEnded && screen->failedText) screen->failedText->text = kFailText;
}

void Hit_Civilian::Update() {
    // Every civilian of the level stays stopped, whatever tries to move it again.
    if (CivilianDead) StopCivilian();
}

} // namespace game
