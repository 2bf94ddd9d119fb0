/*
 * Gives the bullet detectors a shared forward ray test and a shared way to end the bullet view
 * through static flags on Gun and follow.
 */
#include "game/weapon/DetectorRay.h"

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/bullet/follow.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/Gun.h"

namespace game {

DetectorSight LookAhead(engine::Behaviour& detector, float length) {
    DetectorSight sight;
    const engine::Transform& from = detector.transform();
    sight.hit = engine::Physics::Raycast(detector.world(), from.position(), from.forward(), length);
    if (sight.hit) sight.zone = sight.hit->collider->gameObject().GetComponent<AS_BulletHiter>();
    return sight;
}

void GiveUpBulletCamera(bool detach) {
    // When false, the flag is left alone, so a detach already requested stands.
    if (detach) Gun::camDetachChk = true;
    follow::followChk = false;
}

} // namespace game
