/*
 * Builds the capsule from its stored sizes and the object's scale, made positive first; the
 * setters store their value unchecked and then report the change.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/CollisionShapes.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // A direction outside 0 to 2 falls back to Y.
    const int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    // The two axes across the capsule: for Y (1) these are 2 and 0.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return shapes::Capsule(radius_ * across, height_ * s[axis], axis);
}

} // namespace engine
