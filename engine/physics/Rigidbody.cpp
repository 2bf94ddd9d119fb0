/*
 * Stores a rigid body's settings in fields and has PhysicsSystem apply them, while velocity, force
 * and sleep calls go directly to the body in body_. Enabling attaches the component to the system
 * and disabling detaches it. With no body, velocities read as zero and writes to them, like
 * forces, are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::SetMass(float kilograms) {
    mass_ = kilograms;
    MotionChanged();
}

void Rigidbody::SetDrag(float perSecond) {
    drag_ = perSecond;
    MotionChanged();
}

void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    MotionChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    MotionChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    MotionChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    MotionChanged();
}

void Rigidbody::SetCanSleep(bool canSleep) {
    canSleep_ = canSleep;
    MotionChanged();
}

// Before attachment a setter only stores its value; afterwards each change refreshes the body at
// once, so several setters in a row mean several refreshes.
void Rigidbody::MotionChanged() {
    if (!attached_) return;
    if (PhysicsSystem* system = world().GetSystem<PhysicsSystem>()) system->Refresh(*this);
}

Vec3 Rigidbody::velocity() const { return body_ ? body_->velocity() : Vec3(0); }

void Rigidbody::SetVelocity(const Vec3& metresPerSecond) {
    if (body_) body_->SetVelocity(metresPerSecond);
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? body_->angularVelocity() : Vec3(0); }

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    if (body_) body_->SetAngularVelocity(radiansPerSecond);
}

void Rigidbody::AddForce(const Vec3& newtons) {
    if (body_) body_->AddForce(newtons);
}

void Rigidbody::AddTorque(const Vec3& newtonMetres) {
    if (body_) body_->AddTorque(newtonMetres);
}

// False without a body and for non-dynamic ones, even if they are not awake.
bool Rigidbody::IsSleeping() const { return body_ && body_->dynamic() && !body_->awake(); }

void Rigidbody::OnEnable() { PhysicsSystem::Of(world()).Attach(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsSystem* system = world().GetSystem<PhysicsSystem>()) system->Detach(*this);
}

} // namespace engine
