#pragma once
// An axis-aligned box in world space.

#include "engine/core/Math.h"

namespace engine {

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    /// Half sizes.
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }
};

} // namespace engine
