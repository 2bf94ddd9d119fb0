/*
 * Builds the box from half side lengths, made positive so a mirrored scale works: size 2 at scale
 * -3 gives 3.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/CollisionShapes.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    return shapes::Box(glm::abs(size_ * scale) * 0.5f);
}

} // namespace engine
