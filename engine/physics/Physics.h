#pragma once
// Scene queries of a World's physics: ray casts and gravity. A world without physics (no
// collider was ever enabled) has nothing to hit.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;

class Physics {
public:
    /// The nearest collider along the ray from `origin` along `direction` (any length; zero
    /// finds nothing) within `maxDistance` metres (at most kMaxRayDistance), on the layers of
    /// `layerMask`.
    static std::optional<RaycastHit> Raycast(World& world, const Vec3& origin, const Vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             std::int32_t layerMask = kDefaultRaycastLayers,
                                             QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider along the ray, one hit each, in the physics library's own order: not by
    /// distance (see AllHitsRay.h for what the order is).
    static std::vector<RaycastHit> RaycastAll(World& world, const Vec3& origin, const Vec3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              std::int32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

    /// Metres per second squared; (0, -9.81, 0) unless set.
    static Vec3 gravity(World& world);
    static void SetGravity(World& world, const Vec3& gravity);
};

} // namespace engine
