#pragma once
// What a behaviour's OnCollisionEnter is told about the contact that began.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Valid during the callback only: keep a Ref to anything needed later.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other collider's rigid body, if it has one
    Transform* transform = nullptr;  ///< the other collider's transform
    GameObject* gameObject = nullptr;
    Vec3 point{0};    ///< world point of the deepest contact
    Vec3 normal{0};   ///< unit contact normal, pointing from the other collider towards this one
    Vec3 impulse{0};  ///< N·s the solver applied to this side in the step that began the contact
};

} // namespace engine
