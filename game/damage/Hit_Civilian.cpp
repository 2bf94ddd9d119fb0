#include "game/damage/Hit_Civilian.h"

#include "engine/anim/Animator.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Text.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/RegisteredComponent.h"

namespace game {

namespace {

void Disable(const engine::GameObject& object, const char* typeName) {
    if (engine::Component* component = FindRegisteredComponent(object, typeName)) component->SetEnabled(false);
}

} // namespace

void Hit_Civilian::Start() { CivilianDead = false; }

void Hit_Civilian::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    CivilianDead = true;
    if (RootObject) {
        const engine::GameObject& root = *RootObject;
        Disable(root, kNavigationAgentType);
        Disable(root, kWalkToGoalType);
        Disable(root, kFleeType);
        if (auto* animator = root.GetComponent<engine::Animator>()) {
            animator->SetBool("Died", true);
            animator->SetBool("Run", false);
        }
        Disable(root, kWaypointMoverType);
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
    if (!CivilianDead || !RootObject) return;
    engine::Component* agent = FindRegisteredComponent(*RootObject, kNavigationAgentType);
    if (agent && agent->enabled()) agent->SetEnabled(false);
}

} // namespace game
