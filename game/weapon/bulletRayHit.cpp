/*
 * Walks a flying bullet through three stages of looking ahead, each opened by a flag that the
 * stage before it sets. FixedUpdate runs the open stages in order while follow::followChk holds. A
 * look that finds neither a zone nor an obstacle changes nothing, so the same stage looks again on
 * the next step.
 */
#include "game/weapon/bulletRayHit.h"

#include <string>

#include "engine/physics/Collider.h"
#include "game/bullet/follow.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/DetectorRay.h"
#include "game/weapon/Gun.h"
#include "game/weapon/bulletDetector.h"

namespace game {

namespace {

bool IsHeadOrBody(const AS_BulletHiter& zone) {
    const std::string& tag = zone.gameObject().tag();
    return tag == "Head" || tag == "Body";
}

void RequestSlowMotion(float timeScale) {
    if (bulletDetector::instance) bulletDetector::instance->slowMotionNow(timeScale, 400);
}

} // namespace

void bulletRayHit::Start() {
    Gun::camDetachChk = false;
    lung_s = false;
}

void bulletRayHit::FixedUpdate() {
    if (!follow::followChk) return;
    if (!firstDetecte) {
        FirstDetected();
        // Giving up ends the bullet camera, so the flag is read again after each stage to keep the
        // later ones from running in the same step.
        if (!follow::followChk) return;
    }
    // Stages can open within one step: a zone 8 units ahead on the first look passes the 2000, 30
    // and 10 rays in turn.
    if (firstDetecte) {
        RunningDetected();
        if (!follow::followChk) return;
    }
    if (runningDetect) HittingDetect();
}

void bulletRayHit::FirstDetected() {
    const DetectorSight sight = LookAhead(*this, kFirstRay);
    if (sight.zone) {
        firstDetecte = true;
    } else if (sight.obstacle()) {
        GiveUpBulletCamera(false);
    }
}

void bulletRayHit::RunningDetected() {
    const DetectorSight sight = LookAhead(*this, kRunningRay);
    if (sight.zone) {
        runningDetect = true;
    } else if (sight.obstacle()) {
        GiveUpBulletCamera(true);
    }
}

void bulletRayHit::HittingDetect() {
    // The bonus has its own, shorter ray and comes first, so it is tried even on a step where the
    // close ray gives the camera up.
    PayBonus();
    const DetectorSight sight = LookAhead(*this, kCloseRay);
    if (sight.zone) {
        const std::string& organ = sight.zone->gameObject().name();
        if (organ == "LungAnim") lung_s = true;
        if (organ == "Heart") Heart_s = true;
        if (organ == "Brain Prefeb") brain_s = true;
        RequestSlowMotion(kCloseTimeScale);
        hitTarget = true;
    } else if (sight.obstacle()) {
        GiveUpBulletCamera(true);
    }
}

void bulletRayHit::PayBonus() {
    // The flag is static, so one payment blocks all detectors until it is cleared.
    if (Bullet_hitted) return;
    // The zone about to be struck is the nearest thing on the path: a head behind a wall or a
    // body does not pay.
    const DetectorSight sight = LookAhead(*this, kBonusRay);
    if (!sight.zone || !IsHeadOrBody(*sight.zone)) return;
    if (GamePlay_UI_Handler* screen = GamePlay_UI_Handler::instance.get()) screen->ShotScore(kBonusCash);
    Bullet_hitted = true;
}

} // namespace game
