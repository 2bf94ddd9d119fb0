/*
 * Swaps a collider's mesh and then has its place in the world rebuilt, since BuildShape reads the
 * current mesh_.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    return shapes::Mesh(mesh_, scale);
}

} // namespace engine
