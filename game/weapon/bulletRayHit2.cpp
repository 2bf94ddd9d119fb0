/*
 * Looks ahead until a zone sets hitTarget, which stops further looks and so keeps the slow-motion
 * request from repeating; finding neither zone nor obstacle leaves the detector looking.
 */
#include "game/weapon/bulletRayHit2.h"

#include "game/bullet/follow.h"
#include "game/weapon/DetectorRay.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void bulletRayHit2::FixedUpdate() {
    if (follow::followChk && !hitTarget) HittingDetect();
}

void bulletRayHit2::HittingDetect() {
    const DetectorSight sight = LookAhead(*this, kRay);
    if (sight.zone) {
        if (bulletDetector::instance) bulletDetector::instance->slowMotionNow(kTimeScale, 400);
        hitTarget = true;
    } else if (sight.obstacle()) {
        GiveUpBulletCamera(false);
    }
}

} // namespace game
