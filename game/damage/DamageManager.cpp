#include "game/damage/DamageManager.h"

#include <fmt/format.h>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/follow.h"
#include "game/damage/KillCamera.h"
#include "game/damage/ScoreManager.h"
#include "game/level/Game_Controller.h"
#include "game/level/ObjectiveHandler.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace game {

namespace {

/// Props that start moving at every kill.
constexpr std::size_t kKillProps = 3;

} // namespace

void DamageManager::Start() {
    isDead = false;
    killed = false;
}

void DamageManager::Update() {
    if (hp <= 0) Dead(world().random().Range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::ApplyDamage(int damage, const engine::Vec3& /*velosity*/, float distance, int suffix) {
    if (hp < 1) return;
    hp -= damage;
    distancedamage = distance;
    if (hp <= 0) Dead(suffix);
}

void DamageManager::Dead(int suffix) {
    if (!killed) CountKill();
    if (suffix >= 0 && suffix < static_cast<int>(deadbody.size())) SwapForDeadBody(suffix);
    AfterDead(suffix);
}

void DamageManager::CountKill() {
    engine::World& w = world();
    ++KilledAnimal;
    --GlobalScripts::totalEnemy;
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->Complete_level();
    // An enemy shot dead counts for the running mission's kill objective as well.
    if (gameObject().CompareTag("Enemy") && ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
    w.time().SetTimeScale(1);
    // A bullet-camera shot frames its own kill; a plain shot's kill gets the kill camera.
    const bool bulletCamera = follow::followChk || (AS_ActionCamera::instance && AS_ActionCamera::instance->InAction);
    if (KillCamera::instance && !bulletCamera) {
        // Shot from the player's post; a kill with no player in the scene is seen from the
        // victim's front.
        const engine::Vec3 feet = transform().position();
        const engine::Vec3 shooter =
            FPSController::instance ? FPSController::instance->transform().position() : feet + transform().forward() * 10.0f;
        KillCamera::instance->Frame(feet, shooter);
    }
    w.log().Write(fmt::format("Dead Counter {}", KilledAnimal));
    w.time().SetTimeScale(kKillTimeScale);
    if (Gun::instance) Gun::instance->Zooming = false;
    isDead = true;
    killed = true;
    if (Game_Controller::instance) {
        const auto& props = Game_Controller::instance->Chair;
        for (std::size_t i = 0; i < kKillProps && i < props.size(); ++i)
            if (props[i])
                if (auto* animation = props[i]->GetComponent<engine::Animation>()) animation->SetEnabled(true);
    }
}

void DamageManager::SwapForDeadBody(int suffix) {
    engine::World& w = world();
    engine::Transform& self = transform();
    engine::GameObject& body = w.Instantiate(*deadbody[static_cast<std::size_t>(suffix)], self.position(), self.rotation());
    CopyTransformsRecurse(self, body.transform());
    engine::AudioSystem::Of(w).SetPaused(false);
    w.Destroy(gameObject(), 1);
    gameObject().SetActive(false);
}

void DamageManager::AfterDead(int suffix) {
    // A kill whose dead body could not be swapped at once comes back here from later frames;
    // its score counts once.
    if (scored_) return;
    scored_ = true;
    const int points = suffix == kKillShot ? Score * 5 : Score;
    if (auto* scores = world().FindObjectOfType<ScoreManager>()) scores->AddScore(points, distancedamage);
}

void DamageManager::CopyTransformsRecurse(const engine::Transform& src, engine::Transform& dst) {
    dst.SetPositionAndRotation(src.position(), src.rotation());
    for (engine::Transform* child : dst.children()) {
        const engine::Transform* namesake = nullptr;
        for (const engine::Transform* candidate : src.children())
            if (candidate->gameObject().name() == child->gameObject().name()) {
                namesake = candidate;
                break;
            }
        if (namesake) CopyTransformsRecurse(*namesake, *child);
    }
}

} // namespace game
