#pragma once
// The game's own bullet-follow preset: as soon as a target is seen ahead the action camera
// rides right beside the bullet in extreme slow motion, watching the target once the bullet is
// on its way to it, and when the bullet hits it frames the impact point in milder slow motion.
// Without an action camera it does nothing at all.

#include "game/bullet/ChasePreset.h"

namespace game {

class BulletFollower : public ChasePreset {
public:
    BulletFollower();
};

} // namespace game
