#pragma once
// Exact ray tests of one collision object, shared by the nearest-hit and all-hits casts. Boxes,
// spheres and capsules (and compounds of them) are intersected in closed form; other shapes go
// to Bullet's single-object ray test. A ray that starts inside a shape does not hit it.

#include <LinearMath/btVector3.h>
#include <limits>
#include <vector>

#include "engine/physics/RayQuery.h"

class btCollisionObject;
class btBroadphaseProxy;

namespace engine::raytest {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Stands in for 1 / 0 in WorldRay::inverse.
inline constexpr float kHugeInverse = 1e30f;

/// A query ray in Bullet's terms; `inverse` is 1 / direction per axis (kHugeInverse where it is 0).
struct WorldRay {
    btVector3 from;
    btVector3 direction;
    btVector3 inverse;
    float maxDistance;

    static WorldRay From(const Ray& ray);
};

/// Where a ray enters one object.
struct ShapeHit {
    float distance = kInfinity;
    btVector3 normal{0, 0, 0};  ///< world, unit, facing the ray
    int child = -1;             ///< compound child that was struck
};

/// Distance at which the ray enters an AABB, within [0, limit]; false when it misses it.
bool EnterAabb(const btVector3& lo, const btVector3& hi, const WorldRay& ray, float limit, float& enter);

/// Whether the query may hit this broadphase entry (layer mask, trigger rule).
bool Accepts(const btBroadphaseProxy& proxy, const Ray& ray);

/// The ray against one object, hits no farther than `limit` metres.
bool RayObject(const btCollisionObject& object, const WorldRay& ray, float limit, ShapeHit& hit);

/// Like RayObject, but a compound gives one hit per struck child (each child is a collider).
void RayEachPart(const btCollisionObject& object, const WorldRay& ray, float limit, std::vector<ShapeHit>& hits);

/// The hit record of a shape hit.
RayHit MakeHit(const btCollisionObject& object, const ShapeHit& hit, const Ray& ray);

} // namespace engine::raytest
