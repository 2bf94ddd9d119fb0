/*
 * Builds bodies for the physics tests in layers: a shape goes into a part, a part into a
 * description, and the world makes a body from that. The shape's ownership moves along the whole
 * way, and callers keep a reference to the body, which must not be used after the body is removed.
 */
#pragma once
// Small helpers that put shapes into a PhysicsWorld for the tests.

#include "engine/physics/CollisionShapes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {

// The owner is an untyped pointer that is stored, not owned; tests compare it to learn which part
// was touched.
inline BodyPart Part(std::unique_ptr<btCollisionShape> shape, void* owner = nullptr, Pose local = {}) {
    return BodyPart{std::move(shape), local, owner};
}

inline BodyDesc Desc(BodyType type, const Vec3& position, BodyPart part, int layer = 0, bool trigger = false) {
    BodyDesc desc;
    desc.type = type;
    desc.layer = layer;
    desc.trigger = trigger;
    desc.pose.position = position;
    desc.parts.push_back(std::move(part));
    return desc;
}

// Takes half extents, so 0.5 on each axis makes a cube of side 1.
inline PhysicsBody& AddBox(PhysicsWorld& world, BodyType type, const Vec3& position, const Vec3& halfExtents,
                           int layer = 0, bool trigger = false) {
    return world.AddBody(Desc(type, position, Part(shapes::Box(halfExtents)), layer, trigger));
}

inline PhysicsBody& AddStaticBox(PhysicsWorld& world, const Vec3& position, const Vec3& halfExtents, int layer = 0) {
    return AddBox(world, BodyType::Static, position, halfExtents, layer);
}

/// A character capsule of `radius` and total `height`, centre at `position`.
inline PhysicsBody& AddCharacter(PhysicsWorld& world, const Vec3& position, float radius = 0.5f, float height = 2) {
    return world.AddBody(Desc(BodyType::Character, position, Part(shapes::Capsule(radius, height, 1))));
}

inline Ray RayAlong(const Vec3& origin, const Vec3& direction, float maxDistance = 1000,
                    std::int32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide) {
    return Ray{origin, direction, maxDistance, layerMask, triggers};
}

} // namespace engine::test
