/*
 * Turns sizes and triangle lists into owned Bullet shapes. Box, sphere and capsule sizes are taken
 * by magnitude, so a mirrored scale still gives positive ones. A mesh is checked first, then its
 * arrays are wrapped without copying, scaled, and handed to a shape that owns the wrapper.
 */
#include "engine/physics/CollisionShapes.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine::shapes {
namespace {

// Keeps the mesh's arrays alive for as long as the shape reads them.
struct MeshArrays {
    // Must stay declared before array, whose initialiser reads sizes and pointers through it.
    std::shared_ptr<const TriangleMesh> mesh;
    btTriangleIndexVertexArray array;

    explicit MeshArrays(std::shared_ptr<const TriangleMesh> source)
        : mesh(std::move(source)),
          array(static_cast<int>(mesh->indices.size() / 3),
                reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
                3 * static_cast<int>(sizeof(std::uint32_t)), static_cast<int>(mesh->vertices.size()),
                const_cast<btScalar*>(&mesh->vertices.data()->x), static_cast<int>(sizeof(Vec3))) {}
};

class MeshShape final : public btBvhTriangleMeshShape {
public:
    // The base takes the array's address before the pointer moves; the heap object itself stays
    // put, so the address holds.
    explicit MeshShape(std::unique_ptr<MeshArrays> arrays)
        : btBvhTriangleMeshShape(&arrays->array, true), arrays_(std::move(arrays)) {}

private:
    std::unique_ptr<MeshArrays> arrays_;
};

} // namespace

std::unique_ptr<btCollisionShape> Box(const Vec3& halfExtents) {
    return std::make_unique<btBoxShape>(bullet::ToBt(glm::abs(halfExtents)));
}

std::unique_ptr<btCollisionShape> Sphere(float radius) { return std::make_unique<btSphereShape>(std::abs(radius)); }

std::unique_ptr<btCollisionShape> Capsule(float radius, float height, int axis) {
    radius = std::abs(radius);
    // Bullet wants the length between the cap centres: radius 0.5 and height 2 give 1, while
    // height 0.8 gives max(0, -0.2) = 0, a sphere.
    const float cylinder = std::max(0.0f, std::abs(height) - 2 * radius);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

std::unique_ptr<btCollisionShape> Mesh(std::shared_ptr<const TriangleMesh> mesh, const Vec3& scale) {
    if (!mesh || mesh->indices.empty() || mesh->indices.size() % 3 != 0) return nullptr;
    const std::size_t vertexCount = mesh->vertices.size();
    if (std::any_of(mesh->indices.begin(), mesh->indices.end(), [&](std::uint32_t i) { return i >= vertexCount; }))
        return nullptr;
    auto arrays = std::make_unique<MeshArrays>(std::move(mesh));
    // Must come before the shape is made, because its constructor builds the tree from the scaled
    // vertices.
    arrays->array.setScaling(bullet::ToBt(scale));
    return std::make_unique<MeshShape>(std::move(arrays));
}

} // namespace engine::shapes
