#pragma once
// The base of every collider: a shape on a scene object that rays hit and bodies bump into, or,
// as a trigger, a volume that reports what enters and leaves it. The collider is in the physics
// world while it is enabled and its object is active in the hierarchy; it sits on its object's
// physics layer (0..31). Moving a collider's object (or a kinematic rigid body's) moves the
// collider before the next physics step.
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor. Solid colliders on
// the rigid body's layer form that body's shape (their placement relative to the body is taken
// when the body is built); triggers, mesh colliders and colliders on other layers follow the
// body as kinematic colliders of their own.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/Aabb.h"

class btCollisionShape;

namespace engine {

class PhysicsBody;
class Rigidbody;

class Collider : public Component {
public:
    /// Reports enter and exit instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's own space (scaled with it), metres.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    /// The rigid body this collider belongs to, or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// World bounds of the shape; a collider out of the world gives its position twice.
    Aabb bounds() const;
    /// Whether it is in the physics world now.
    bool inWorld() const { return body_ != nullptr; }

    /// The Bullet shape for an object of world scale `scale`; nullptr if it cannot be built
    /// (the physics system logs why).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    /// False while the collider has nothing to build a shape from (a mesh collider without a
    /// mesh): it then stays out of the world without complaint.
    virtual bool hasShape() const { return true; }
    /// Whether the shape may be part of a moving rigid body's compound.
    virtual bool canJoinRigidbody() const { return !isTrigger_; }

protected:
    template <class T>
    static void ColliderFields(FieldSet<T>& f) {
        f("isTrigger", &Collider::isTrigger_)("center", &Collider::center_);
    }
    /// Rebuilds the collider's place in the world after a change of shape.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    bool isTrigger_ = false;
    Vec3 center_{0};
    bool attached_ = false;        // registered with the physics system
    PhysicsBody* body_ = nullptr;  // the body it is a part of
    std::size_t part_ = 0;
};

} // namespace engine
