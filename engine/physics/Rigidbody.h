#pragma once
// Makes its object move under physics: gravity, forces and contacts move it, and the physics
// system writes its pose back to the object's transform after every step. A kinematic rigid body
// is moved only by its transform (animation, code) and pushes the dynamic ones it meets.
// Its shape is made of the colliders on its object and descendants (see Collider.h); a rigid
// body without colliders still moves but touches nothing.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsBody;

class Rigidbody : public Component {
public:
    /// Kilograms. Default 1.
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Per second: speed decays as exp(-drag * t). Default 0.
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    /// Per second, for turning. Default 0.05.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    /// Contacts and torques do not turn it.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// May fall asleep when it comes to rest (it wakes when touched or moved). Default true.
    bool canSleep() const { return canSleep_; }
    void SetCanSleep(bool canSleep);

    /// Metres per second (zero while out of the world).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& metresPerSecond);
    /// Radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    /// Continuous force in newtons through the centre of mass, acting during the next physics
    /// step (add it every step to keep pushing). Ignored by kinematic bodies.
    void AddForce(const Vec3& newtons);
    /// Continuous torque in newton metres, acting during the next physics step.
    void AddTorque(const Vec3& newtonMetres);
    /// Asleep: resting, not simulated until something touches or moves it.
    bool IsSleeping() const;

    static void Fields(FieldSet<Rigidbody>& f) {
        f("mass", &Rigidbody::mass_, FieldRange::AtLeast(0))("drag", &Rigidbody::drag_, FieldRange::AtLeast(0))(
            "angularDrag", &Rigidbody::angularDrag_, FieldRange::AtLeast(0))("useGravity", &Rigidbody::useGravity_)(
            "isKinematic", &Rigidbody::isKinematic_)("freezeRotation", &Rigidbody::freezeRotation_)(
            "canSleep", &Rigidbody::canSleep_);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class PhysicsSystem;

    void MotionChanged();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool canSleep_ = true;
    bool attached_ = false;
    PhysicsBody* body_ = nullptr;
};

} // namespace engine
