#pragma once
// A capsule-shaped collider: a cylinder with half-ball ends.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    /// Metres, scaled by the larger of the two scale axes across the capsule. Default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total length including both ends, metres, scaled along the axis. Default 2.
    float height() const { return height_; }
    void SetHeight(float height);
    /// Axis of the capsule in the object's space: 0 = X, 1 = Y (default), 2 = Z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    static void Fields(FieldSet<CapsuleCollider>& f) {
        ColliderFields(f);
        f("radius", &CapsuleCollider::radius_, FieldRange::Above(0))(
            "height", &CapsuleCollider::height_, FieldRange::Above(0))(
            "direction", &CapsuleCollider::direction_, FieldRange::Between(0, 2));
    }

    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

} // namespace engine
