#pragma once
// A position and a rotation in world space (or relative to a parent frame).

#include "engine/core/Math.h"

namespace engine {

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

} // namespace engine
