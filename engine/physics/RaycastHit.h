#pragma once
// What a scene ray cast (Physics::Raycast) reports for one struck collider.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Valid until the struck collider is removed: do not keep it across frames.
struct RaycastHit {
    Vec3 point{0};       ///< world point where the ray enters the collider
    Vec3 normal{0};      ///< unit surface normal there, facing the ray
    float distance = 0;  ///< metres from the ray's origin
    Collider* collider = nullptr;
    /// The struck object's transform: its rigid body's when the collider belongs to one,
    /// otherwise the collider's own.
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
};

} // namespace engine
