#include "game/bullet/BulletFollower.h"

namespace game {

namespace {

// Action seconds, time scale, slow-motion seconds, at once, follow length, camera offset.
const ChaseTuning kTuning{
    /*launch*/ {2, 0.015f, 10, false, 0.2f, {1, 0, 0}},
    /*inFlight*/ {2, 0.015f, 10, false, 0.2f, {1, 0, 0}},
    /*hit*/ 2, 0.5f, 1.6f,
};

} // namespace

BulletFollower::BulletFollower() : ChasePreset(kTuning) {}

} // namespace game
