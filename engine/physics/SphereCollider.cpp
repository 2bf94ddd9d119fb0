/*
 * Builds the sphere shape and reports radius changes.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/CollisionShapes.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    // Absolute values handle mirroring: radius 0.5 at scale (-3, 1, 2) gives 1.5.
    const Vec3 s = glm::abs(scale);
    return shapes::Sphere(radius_ * std::max({s.x, s.y, s.z}));
}

} // namespace engine
