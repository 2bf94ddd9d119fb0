/*
 * Tests a ray against one collision object at a time. A query ray is first converted to Bullet
 * vectors with per-axis inverses; broadphase entries can then be screened by bounding box and by
 * filter, and an object that passes goes to a recursive shape test that picks a closed form or
 * Bullet's own ray test. The tests take a limit and report no hit beyond it, so the limit can
 * shrink as nearer hits are found. Distances are in metres along a unit direction, and no state is
 * kept between calls.
 */
#include "engine/physics/RayShapeTest.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <utility>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::raytest {
namespace {

// Box of half sizes `half` about the origin, ray in the box's frame.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float limit, float& t, btVector3& n) {
    // t0 starts at minus infinity, not 0, so that even a negative entry distance is kept with its
    // axis and its sign can later reveal a start inside. With half sizes 1, origin (0, 0, -5) and
    // direction +z, only the z slab counts: a = 4, b = 6, so t is 4 and the normal (0, 0, -1).
    float t0 = -kInfinity, t1 = limit;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses outright or gets no bound from them;
        // skipping the axis also avoids dividing by almost zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float a = (-half[i] - o[i]) * inv, b = (half[i] - o[i]) * inv;
        float s = -1;  // entering through the negative face
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        if (a > t0) {
            t0 = a;
            axis = i;
            side = s;
        }
        if (b < t1) t1 = b;
        if (t0 > t1) return false;
    }
    // An entry at exactly 0 still counts, so a ray starting on a face and heading inward hits at
    // distance 0.
    if (axis < 0 || t0 < 0) return false;  // starts inside, or the box lies behind
    t = t0;
    n.setValue(0, 0, 0);
    n[axis] = side;
    return true;
}

// Sphere of `radius` about `centre`, all in one frame.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& centre, float radius, float limit, float& t,
               btVector3& n) {
    const btVector3 rel = o - centre;
    // With a unit direction the hit solves t*t + 2*b*t + c = 0. Radius 1 seen from 5 metres away,
    // head on, gives c = 24, b = -5, disc = 1 and a hit at 4.
    const float c = rel.length2() - radius * radius;
    if (c <= 0) return false;  // starts inside
    const float b = rel.dot(d);
    const float disc = b * b - c;
    // As c is positive here, both roots have the same sign; b > 0 means the sphere lies behind the
    // ray.
    if (b > 0 || disc < 0) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit > limit) return false;
    t = hit;
    n = (rel + d * hit) / radius;
    return true;
}

// Capsule of `radius` around the segment +-halfHeight on axis `up`, ray in the capsule's frame.
bool RayCapsule(const btVector3& o, const btVector3& d, int up, float radius, float halfHeight, float limit, float& t,
                btVector3& n) {
    btVector3 axisPoint(0, 0, 0);
    // The nearest point of the segment decides whether the start is inside. The end spheres alone
    // would not catch it: from the centre of a capsule with radius 0.5 and half height 1, a ray
    // going up would strike the upper sphere at 0.5, inside the capsule.
    axisPoint[up] = std::max(-halfHeight, std::min(halfHeight, o[up]));
    if ((o - axisPoint).length2() <= radius * radius) return false;  // starts inside

    bool found = false;
    t = limit;
    const int p = (up + 1) % 3, q = (up + 2) % 3;
    const float a = d[p] * d[p] + d[q] * d[q];
    // a is the squared speed across the axis. When it is almost zero the ray runs along the axis
    // and can enter only through an end sphere.
    if (a > 1e-12f) {
        const float b = o[p] * d[p] + o[q] * d[q];
        const float c = o[p] * o[p] + o[q] * o[q] - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float hit = (-b - std::sqrt(disc)) / a;
            const float along = o[up] + d[up] * hit;
            // The formula describes an endless cylinder, so hits beyond the straight section are
            // dropped and left to the end spheres.
            if (hit >= 0 && hit <= t && std::abs(along) <= halfHeight) {
                t = hit;
                n.setValue(0, 0, 0);
                n[p] = (o[p] + d[p] * hit) / radius;
                n[q] = (o[q] + d[q] * hit) / radius;
                found = true;
            }
        }
    }
    // Whole spheres are tested, not halves: their inner halves lie within the capsule, so they
    // cannot give a hit nearer than the true surface. Passing t as the limit keeps the nearest.
    for (float end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[up] = end;
        float hit;
        btVector3 normal;
        if (RaySphere(o, d, centre, radius, t, hit, normal)) {
            t = hit;
            n = normal;
            found = true;
        }
    }
    return found;
}

// Any other shape: Bullet's own test of one object, clipped to `limit`.
bool RayGeneric(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& world,
                const WorldRay& ray, float limit, ShapeHit& hit) {
    const btVector3 to = ray.from + ray.direction * ray.maxDistance;
    btCollisionWorld::ClosestRayResultCallback callback(ray.from, to);
    // Bullet measures hits as fractions of the whole segment: a limit of 25 on a 100 metre ray
    // becomes 0.25, and farther hits are refused.
    callback.m_closestHitFraction = limit / ray.maxDistance;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ray.from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(&object), &shape, world, callback);
    if (!callback.hasHit()) return false;
    hit.distance = callback.m_closestHitFraction * ray.maxDistance;
    hit.normal = callback.m_hitNormalWorld.normalized();
    return true;
}

bool RayShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& world,
              const WorldRay& ray, float limit, ShapeHit& hit) {
    const int type = shape.getShapeType();
    if (type == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        bool found = false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            ShapeHit child;
            if (RayShape(object, *compound.getChildShape(i), world * compound.getChildTransform(i), ray, limit,
                         child)) {
                hit = child;
                // Overwrites any index set deeper down, so for nested compounds the result names
                // the outermost child.
                hit.child = i;
                limit = child.distance;
                found = true;
            }
        }
        return found;
    }
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return RayGeneric(object, shape, world, ray, limit, hit);

    // Into the shape's frame.
    const btMatrix3x3& basis = world.getBasis();
    // The transpose undoes the rotation only because the basis has no scale; lengths survive, so t
    // needs no conversion back to world units.
    const btVector3 o = (ray.from - world.getOrigin()) * basis;  // transpose(basis) * v
    const btVector3 d = ray.direction * basis;
    float t = 0;
    btVector3 n;
    bool struck = false;
    if (type == BOX_SHAPE_PROXYTYPE)
        struck = RayBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), limit, t, n);
    else if (type == SPHERE_SHAPE_PROXYTYPE)
        struck = RaySphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), limit,
                           t, n);
    else {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        struck = RayCapsule(o, d, capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), limit, t, n);
    }
    if (!struck) return false;
    hit.distance = t;
    hit.normal = basis * n;
    return true;
}

} // namespace

WorldRay WorldRay::From(const Ray& ray) {
    WorldRay r{bullet::ToBt(ray.origin), bullet::ToBt(ray.direction), {}, ray.maxDistance};
    // A huge finite stand-in for 1/0 keeps the slab test free of NaN (0 * infinity) for a ray that
    // lies in a box's face plane.
    for (int i = 0; i < 3; ++i) r.inverse[i] = r.direction[i] != 0 ? 1.0f / r.direction[i] : kHugeInverse;
    return r;
}

// Unlike RayBox, a start inside gives an entry of 0 instead of a miss, because the shape within
// the bounds may still lie ahead.
bool EnterAabb(const btVector3& lo, const btVector3& hi, const WorldRay& ray, float limit, float& enter) {
    float t0 = 0, t1 = limit;
    for (int axis = 0; axis < 3; ++axis) {
        float a = (lo[axis] - ray.from[axis]) * ray.inverse[axis];
        float b = (hi[axis] - ray.from[axis]) * ray.inverse[axis];
        if (a > b) std::swap(a, b);
        if (a > t0) t0 = a;
        if (b < t1) t1 = b;
        if (t0 > t1) return false;
    }
    enter = t0;
    return true;
}

bool Accepts(const btBroadphaseProxy& proxy, const Ray& ray) {
    // The proxy's group is matched against the query's layer bits, and an entry with an empty
    // filter mask is never hit.
    if (!(proxy.m_collisionFilterGroup & ray.layerMask) || !proxy.m_collisionFilterMask) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return ray.triggers == QueryTriggers::Collide || object->hasContactResponse();
}

bool RayObject(const btCollisionObject& object, const WorldRay& ray, float limit, ShapeHit& hit) {
    return RayShape(object, *object.getCollisionShape(), object.getWorldTransform(), ray, limit, hit);
}

void RayEachPart(const btCollisionObject& object, const WorldRay& ray, float limit, std::vector<ShapeHit>& hits) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        ShapeHit hit;
        if (RayObject(object, ray, limit, hit)) hits.push_back(hit);
        return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    // The limit is not shrunk between children, so one child cannot hide another; hits are
    // appended in child order, not by distance.
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        ShapeHit hit;
        if (RayShape(object, *compound.getChildShape(i), object.getWorldTransform() * compound.getChildTransform(i), ray,
                     limit, hit)) {
            hit.child = i;
            hits.push_back(hit);
        }
    }
}

RayHit MakeHit(const btCollisionObject& object, const ShapeHit& hit, const Ray& ray) {
    RayHit result;
    result.distance = hit.distance;
    result.point = ray.origin + ray.direction * hit.distance;
    result.normal = bullet::FromBt(hit.normal);
    auto* body = static_cast<PhysicsBody*>(object.getUserPointer());
    result.body = body;
    result.part = body ? body->PartFromChildIndex(hit.child) : 0;
    return result;
}

} // namespace engine::raytest
