/*
 * Answers scene queries by passing them to the world's physics system and translating the hits
 * from bodies and part indices into colliders, rigid bodies and transforms. The queries and the
 * gravity getter look the system up and accept that there is none, giving an empty result or a
 * default.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The direction is passed on as given, not normalised here.
Ray MakeRay(const Vec3& origin, const Vec3& direction, float maxDistance, std::int32_t layerMask,
            QueryTriggers triggers) {
    return Ray{origin, direction, maxDistance, layerMask, triggers};
}

// A hit names a body and a part of it; the part leads to the collider. The transform is the rigid
// body's when there is one, so hitting a child collider reports the body's object. Without a
// collider, all three pointers stay null.
RaycastHit ToSceneHit(const RayHit& hit) {
    RaycastHit out;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.collider = PhysicsSystem::ColliderOf(*hit.body, hit.part);
    out.rigidbody = out.collider ? out.collider->attachedRigidbody() : nullptr;
    out.transform = out.rigidbody ? &out.rigidbody->transform() : out.collider ? &out.collider->transform() : nullptr;
    return out;
}

} // namespace

std::optional<RaycastHit> Physics::Raycast(World& world, const Vec3& origin, const Vec3& direction,
                                           float maxDistance, std::int32_t layerMask, QueryTriggers triggers) {
    PhysicsSystem* system = world.GetSystem<PhysicsSystem>();
    if (!system) return std::nullopt;
    const auto hit = system->physics().Raycast(MakeRay(origin, direction, maxDistance, layerMask, triggers));
    if (!hit) return std::nullopt;
    return ToSceneHit(*hit);
}

// Keeps the order in which the physics world delivered the hits.
std::vector<RaycastHit> Physics::RaycastAll(World& world, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::int32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    PhysicsSystem* system = world.GetSystem<PhysicsSystem>();
    if (!system) return out;
    std::vector<RayHit> hits;
    system->physics().RaycastAll(MakeRay(origin, direction, maxDistance, layerMask, triggers), hits);
    out.reserve(hits.size());
    for (const RayHit& hit : hits) out.push_back(ToSceneHit(hit));
    return out;
}

Vec3 Physics::gravity(World& world) {
    const PhysicsSystem* system = world.GetSystem<PhysicsSystem>();
    // The fallback matches the default gravity, so callers see the same value before physics
    // exists.
    return system ? system->physics().gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(World& world, const Vec3& gravity) { PhysicsSystem::Of(world).physics().SetGravity(gravity); }

} // namespace engine
