#include "game/bullet/AP_BulletFollowPreset1.h"

namespace game {

namespace {

// Action seconds, time scale, slow-motion seconds, at once, follow length, camera offset.
const ChaseTuning kTuning{
    /*launch*/ {10, 0.015f, 10, false, 0.2f, {-1, 0, 0}},
    /*inFlight*/ {10, 0.015f, 10, false, 0.2f, {0, 1, 0}},
    /*hit*/ 2, 0.1f, 1.6f,
};

} // namespace

AP_BulletFollowPreset1::AP_BulletFollowPreset1() : ChasePreset(kTuning) {}

} // namespace game
