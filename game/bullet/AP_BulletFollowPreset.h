#pragma once
// Stock preset: rides close behind the bullet for up to 10 real seconds, time held at 0.015,
// then cuts back almost at once after the hit while time stays at 0.15 for 2.5 real seconds.
// Without an action camera it does nothing at all.

#include "game/bullet/ChasePreset.h"

namespace game {

class AP_BulletFollowPreset : public ChasePreset {
public:
    AP_BulletFollowPreset();
};

} // namespace game
