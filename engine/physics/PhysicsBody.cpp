/*
 * Wraps one Bullet rigid body built from a list of parts and converts between the object's
 * reference pose and Bullet's body transform. The constructor picks the shape and creates the body
 * massless; ApplyMotion then gives it the mass, flags, damping and gravity of its type. offset_ is
 * the placement of a lone part relative to the reference pose, and identity otherwise, so each
 * pose conversion has to go through it.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

// Bullet's damping d scales speed by (1 - d)^dt each step; exp(-drag) makes that exp(-drag * dt).
btScalar DampingFromDrag(float drag) { return drag > 0 ? btScalar(1) - std::exp(-drag) : btScalar(0); }

} // namespace

PhysicsBody::PhysicsBody(BodyDesc desc)
    : type_(desc.type),
      trigger_(desc.trigger),
      layer_(desc.layer),
      owner_(desc.owner),
      motion_(desc.motion),
      parts_(std::move(desc.parts)),
      offset_(btTransform::getIdentity()) {
    btCollisionShape* shape = nullptr;
    // A lone part needs no compound: its shape is used directly and its local placement moves into
    // offset_. Several parts keep their placements inside the compound. Bullet does not own
    // shapes, so parts_ and ownShape_ must keep them alive while body_ uses them.
    if (parts_.size() == 1) {
        shape = parts_[0].shape.get();
        offset_ = bullet::ToBt(parts_[0].local);
    } else if (parts_.empty()) {
        ownShape_ = std::make_unique<btEmptyShape>();
        shape = ownShape_.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts_.size()));
        for (const BodyPart& part : parts_) compound->addChildShape(bullet::ToBt(part.local), part.shape.get());
        shape = compound.get();
        ownShape_ = std::move(compound);
    }
    body_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape));
    // Contact tracking casts this pointer back to a PhysicsBody, so the object must stay at one
    // address.
    body_->setUserPointer(this);
    SetReferencePose(desc.pose);
}

PhysicsBody::~PhysicsBody() = default;

void* PhysicsBody::partOwner(std::size_t index) const {
    return index < parts_.size() ? parts_[index].owner : nullptr;
}

// With fewer than two parts the index is not a part number (a lone mesh reports triangles), so the
// answer is 0. Negative indices also give 0, and larger ones are clamped: with 3 parts, 7 gives 2.
std::size_t PhysicsBody::PartFromChildIndex(int childIndex) const {
    if (parts_.size() < 2 || childIndex < 0) return 0;
    return std::min(static_cast<std::size_t>(childIndex), parts_.size() - 1);
}

btTransform PhysicsBody::BodyTransform(const Pose& reference) const {
    const btTransform frame = bullet::ToBt(reference);
    // A controller's capsule stays upright whichever way its object faces.
    if (type_ == BodyType::Character) return btTransform(btQuaternion::getIdentity(), frame * offset_.getOrigin());
    return frame * offset_;
}

// Undoes BodyTransform: world is frame * offset_, so multiplying by the inverse offset leaves
// frame. A character's body carries no facing, so its pose has the identity rotation.
Pose PhysicsBody::pose() const {
    const btTransform& world = body_->getWorldTransform();
    if (type_ == BodyType::Character) return {bullet::FromBt(world.getOrigin() - offset_.getOrigin()), Quat(1, 0, 0, 0)};
    return bullet::FromBt(world * offset_.inverse());
}

void PhysicsBody::SetReferencePose(const Pose& reference) {
    const btTransform world = BodyTransform(reference);
    body_->setWorldTransform(world);
    // Setting the interpolation transform too keeps Bullet from taking the jump for movement from
    // the old pose.
    body_->setInterpolationWorldTransform(world);
}

// A lone part's placement is already in the body transform, while a compound's part needs its own
// added. An empty body or an index out of range gives the body's origin twice.
void PhysicsBody::bounds(std::size_t part, Vec3& min, Vec3& max) const {
    const btTransform& world = body_->getWorldTransform();
    btVector3 lo = world.getOrigin(), hi = world.getOrigin();
    if (parts_.size() == 1)
        parts_[0].shape->getAabb(world, lo, hi);
    else if (part < parts_.size())
        parts_[part].shape->getAabb(world * bullet::ToBt(parts_[part].local), lo, hi);
    min = bullet::FromBt(lo);
    max = bullet::FromBt(hi);
}

Vec3 PhysicsBody::velocity() const { return bullet::FromBt(body_->getLinearVelocity()); }

void PhysicsBody::SetVelocity(const Vec3& velocity) {
    body_->setLinearVelocity(bullet::ToBt(velocity));
    // Bullet does not move a sleeping body, so a new velocity must wake it.
    if (dynamic()) body_->activate(true);
}

Vec3 PhysicsBody::angularVelocity() const { return bullet::FromBt(body_->getAngularVelocity()); }

void PhysicsBody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    body_->setAngularVelocity(bullet::ToBt(radiansPerSecond));
    if (dynamic()) body_->activate(true);
}

void PhysicsBody::AddForce(const Vec3& force) {
    if (!dynamic()) return;
    body_->applyCentralForce(bullet::ToBt(force));
    body_->activate(true);
}

void PhysicsBody::AddTorque(const Vec3& torque) {
    if (!dynamic()) return;
    body_->applyTorque(bullet::ToBt(torque));
    body_->activate(true);
}

// Starts from the current flags with the type bits cleared, so it can be applied again after a
// change of motion settings. The flags are gathered locally and written last, because setMassProps
// changes the static flag itself.
void PhysicsBody::ApplyMotion(const btVector3& worldGravity) {
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;

    if (type_ == BodyType::Dynamic) {
        // Bullet reads zero mass as static, so a dynamic body keeps a tiny positive one.
        const btScalar mass = std::max(motion_.mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        // An empty shape has no inertia to compute. A solid ball's 2/5 * m * r² with r = 0.5 gives
        // 0.1 * m.
        if (parts_.empty())
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a half-metre ball's
        else
            body_->getCollisionShape()->calculateLocalInertia(mass, inertia);
        body_->setMassProps(mass, inertia);
        // A drag of 1 gives damping 1 - e^-1, about 0.632, leaving about 37% of the speed after
        // one second.
        body_->setDamping(DampingFromDrag(motion_.linearDrag), DampingFromDrag(motion_.angularDrag));
        body_->setAngularFactor(motion_.freezeRotation ? 0 : 1);
        // The flag keeps the world from overwriting this body's gravity with its own. setGravity
        // comes after setMassProps because it turns the acceleration into a force using the mass.
        body_->setFlags(motion_.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(motion_.useGravity ? worldGravity : btVector3(0, 0, 0));
        // Forced, because the ordinary setter does not leave DISABLE_DEACTIVATION once it is set.
        body_->forceActivationState(motion_.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    } else {
        // setMassProps marks a massless body static; the flags below say what it really is.
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        if (type_ == BodyType::Static) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        } else {
            // Characters land here too: Bullet sees them as kinematic. They are kept from sleeping
            // so that moves made from outside still count.
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body_->forceActivationState(DISABLE_DEACTIVATION);
        }
    }
    body_->setCollisionFlags(flags);
    // Refreshes the world-space inertia from the new mass properties and the current rotation.
    body_->updateInertiaTensor();
}

} // namespace engine
