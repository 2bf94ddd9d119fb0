#pragma once
// Builders of the Bullet shapes behind the colliders. Sizes are in world units, already scaled.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class btCollisionShape;

namespace engine {

/// Triangles of a static mesh collider: three indices into `vertices` per triangle. An asset of
/// kind "collisionMesh" when scene files name it.
struct TriangleMesh {
    static constexpr const char* kAssetKind = "collisionMesh";

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

namespace shapes {

/// Box with half sizes `halfExtents` (metres) about its centre.
std::unique_ptr<btCollisionShape> Box(const Vec3& halfExtents);
/// Sphere of `radius` metres.
std::unique_ptr<btCollisionShape> Sphere(float radius);
/// Capsule along local axis `axis` (0 = X, 1 = Y, 2 = Z) of total `height` metres, end caps
/// included; a height below twice the radius gives a sphere.
std::unique_ptr<btCollisionShape> Capsule(float radius, float height, int axis);
/// Static triangle mesh with its vertices multiplied by `scale`. Returns nullptr when the mesh has
/// no triangles or an index points past the vertices (the caller reports it).
std::unique_ptr<btCollisionShape> Mesh(std::shared_ptr<const TriangleMesh> mesh, const Vec3& scale);

} // namespace shapes
} // namespace engine
