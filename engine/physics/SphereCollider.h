#pragma once
// A ball-shaped collider.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    /// Metres, scaled by the largest axis of the object's scale. Default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    static void Fields(FieldSet<SphereCollider>& f) {
        ColliderFields(f);
        f("radius", &SphereCollider::radius_, FieldRange::Above(0));
    }

    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
