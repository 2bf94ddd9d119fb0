#pragma once
// A collider made of a static triangle mesh (level geometry). It never joins a rigid body's
// shape: under a rigid body it follows it as a kinematic collider of its own.
//
// Scene files name the mesh as an asset of kind "collisionMesh" (engine::TriangleMesh), which
// the host registers in World::assets().

#include "engine/physics/CollisionShapes.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<TriangleMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<TriangleMesh> mesh);

    static void Fields(FieldSet<MeshCollider>& f) {
        ColliderFields(f);
        f("mesh", &MeshCollider::mesh_);
    }

    /// nullptr without a mesh or with a broken one.
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool hasShape() const override { return mesh_ != nullptr; }
    bool canJoinRigidbody() const override { return false; }

private:
    std::shared_ptr<TriangleMesh> mesh_;
};

} // namespace engine
