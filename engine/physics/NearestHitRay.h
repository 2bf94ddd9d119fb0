#pragma once
// The nearest-hit ray cast. It walks the broadphase's two trees (moving and resting objects)
// itself, nearer child first, and clips the ray at every closer hit, so a long aiming ray costs
// only the stretch up to what it strikes. Shapes are tested as in RayShapeTest.h.

#include <optional>

#include "engine/physics/RayQuery.h"

class btDbvtBroadphase;

namespace engine {

/// The nearest collider along `ray` (its direction must be unit length), or nothing.
std::optional<RayHit> CastNearestHit(const btDbvtBroadphase& broadphase, const Ray& ray);

} // namespace engine
