#include "game/bullet/AP_BulletFollowPreset.h"

namespace game {

namespace {

// Action seconds, time scale, slow-motion seconds, at once, follow length, camera offset.
const ChaseTuning kTuning{
    /*launch*/ {10, 0.015f, 3, true, 0.1f, {-1, 0, 0}},
    /*inFlight*/ {10, 0.015f, 10, false, 0.1f, {-1, 0, 0}},
    /*hit*/ 0.1f, 0.15f, 2.5f,
};

} // namespace

AP_BulletFollowPreset::AP_BulletFollowPreset() : ChasePreset(kTuning) {}

} // namespace game
