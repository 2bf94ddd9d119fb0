#pragma once
// Stock preset: rides behind the bullet a little farther back, rises above it once the bullet
// is on its way to the target, and frames the impact for 2 real seconds at time scale 0.1.
// Without an action camera it does nothing at all.

#include "game/bullet/ChasePreset.h"

namespace game {

class AP_BulletFollowPreset1 : public ChasePreset {
public:
    AP_BulletFollowPreset1();
};

} // namespace game
