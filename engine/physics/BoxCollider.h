#pragma once
// A box-shaped collider.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    /// Full side lengths in the object's own space (scaled with it), metres. Default 1 x 1 x 1.
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

    static void Fields(FieldSet<BoxCollider>& f) {
        ColliderFields(f);
        f("size", &BoxCollider::size_, FieldRange::Above(0));
    }

    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

private:
    Vec3 size_{1};
};

} // namespace engine
