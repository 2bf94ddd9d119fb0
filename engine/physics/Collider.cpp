/*
 * Connects a collider to the PhysicsSystem: enabling attaches it, disabling detaches it, and a
 * change to its trigger flag, centre or shape asks for a refresh while it is attached.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!attached_) return;
    if (PhysicsSystem* system = world().GetSystem<PhysicsSystem>()) system->Refresh(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A Rigidbody that is found but not attached itself counts as none.
    Rigidbody* body = gameObject().GetComponentInParent<Rigidbody>();
    return body && body->attached_ ? body : nullptr;
}

Aabb Collider::bounds() const {
    Aabb box;
    // Without a body the box has no size and sits at the object's position, with center_ left out.
    if (body_)
        body_->bounds(part_, box.min, box.max);
    else
        box.min = box.max = transform().position();
    return box;
}

void Collider::OnEnable() { PhysicsSystem::Of(world()).Attach(*this); }

void Collider::OnDisable() {
    if (PhysicsSystem* system = world().GetSystem<PhysicsSystem>()) system->Detach(*this);
}

} // namespace engine
