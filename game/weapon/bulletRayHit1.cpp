/*
 * Looks ahead on every physics step of the bullet camera, even after a zone was seen, so each
 * sighting sets the time scale back to 0.01 and undoes the rise since the last.
 */
#include "game/weapon/bulletRayHit1.h"

#include "game/bullet/follow.h"
#include "game/weapon/DetectorRay.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void bulletRayHit1::FixedUpdate() {
    if (follow::followChk) RunningDetected();
}

void bulletRayHit1::RunningDetected() {
    const DetectorSight sight = LookAhead(*this, kRay);
    if (sight.zone) {
        if (bulletDetector::instance) bulletDetector::instance->slowMotionNow(kTimeScale, 400);
        runningDetect = true;
    } else if (sight.obstacle()) {
        GiveUpBulletCamera(false);
    }
}

} // namespace game
