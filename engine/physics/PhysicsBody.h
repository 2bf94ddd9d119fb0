#pragma once
// One object in the physics world: a Bullet body made of one shape, or of several shapes placed
// in a compound. A body has a reference frame (its scene object's transform); each shape sits at
// a local pose in that frame. Create and remove bodies through PhysicsWorld.

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Pose.h"

namespace engine {

/// How a body moves.
enum class BodyType : std::uint8_t {
    Static,     ///< stays where it is put (PhysicsWorld::SetPose moves it)
    Kinematic,  ///< moved only by SetPose, pushes dynamic bodies, feels no forces
    Dynamic,    ///< moved by the solver: gravity, forces, contacts
    Character,  ///< the upright capsule of a character controller, moved by PhysicsWorld::MoveCharacter
};

/// One shape of a body.
struct BodyPart {
    std::unique_ptr<btCollisionShape> shape;
    /// Pose of the shape's centre in the body's reference frame.
    Pose local;
    /// What the shape stands for (a collider); reported by ray hits and contacts.
    void* owner = nullptr;
};

/// Settings of moving bodies; static bodies ignore them.
struct BodyMotion {
    /// Kilograms; typical 1.
    float mass = 1;
    /// Per second: speed decays as exp(-drag * t). 0 = none.
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Keeps the orientation: contacts and torques do not turn the body.
    bool freezeRotation = false;
    /// Resting bodies may be put to sleep (they wake when touched or moved).
    bool canSleep = true;
};

/// Everything needed to create a body.
struct BodyDesc {
    BodyType type = BodyType::Static;
    /// Physics layer 0..31.
    int layer = 0;
    /// Reports overlaps instead of colliding.
    bool trigger = false;
    /// World pose of the reference frame.
    Pose pose;
    /// Shapes; none makes a body that only moves (no contacts, no ray hits).
    std::vector<BodyPart> parts;
    BodyMotion motion;
    /// The component the body belongs to (rigid body, controller or collider).
    void* owner = nullptr;
};

class PhysicsBody {
public:
    explicit PhysicsBody(BodyDesc desc);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    BodyType type() const { return type_; }
    bool dynamic() const { return type_ == BodyType::Dynamic; }
    /// Belongs to a rigid body or a controller (triggers report only such bodies).
    bool moving() const { return type_ != BodyType::Static; }
    bool trigger() const { return trigger_; }
    int layer() const { return layer_; }
    void* owner() const { return owner_; }
    const BodyMotion& motion() const { return motion_; }

    std::size_t partCount() const { return parts_.size(); }
    /// Owner of part `index` (0 when the body has no parts or the index is out of range).
    void* partOwner(std::size_t index) const;

    /// World pose of the reference frame.
    Pose pose() const;
    /// Axis-aligned world bounds of part `part`; empty bodies give their position twice.
    void bounds(std::size_t part, Vec3& min, Vec3& max) const;

    /// Metres per second at the centre of mass.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// Radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    /// Newtons, applied through the centre of mass during the next step only.
    void AddForce(const Vec3& force);
    /// Newton metres, applied during the next step only.
    void AddTorque(const Vec3& torque);
    /// Whether the solver moves it (not asleep).
    bool awake() const { return body_->isActive(); }

    btRigidBody& bulletBody() { return *body_; }
    const btRigidBody& bulletBody() const { return *body_; }
    /// Part hit or touched, from Bullet's child index of a compound (0 for single shapes).
    std::size_t PartFromChildIndex(int childIndex) const;

private:
    friend class PhysicsWorld;

    /// World transform of the Bullet body for a reference pose.
    btTransform BodyTransform(const Pose& reference) const;
    /// Applies type, mass, drag, gravity and rotation settings to the Bullet body.
    void ApplyMotion(const btVector3& worldGravity);
    void SetReferencePose(const Pose& reference);

    BodyType type_;
    bool trigger_;
    int layer_;
    void* owner_;
    BodyMotion motion_;
    std::vector<BodyPart> parts_;
    std::unique_ptr<btCollisionShape> ownShape_;  // compound or empty shape, when not parts_[0]
    btTransform offset_;                          // Bullet body frame in the reference frame
    std::unique_ptr<btRigidBody> body_;
    std::size_t slot_ = 0;         // index in PhysicsWorld's body list
    std::size_t dynamicSlot_ = 0;  // index in PhysicsWorld's dynamic list, when dynamic
};

} // namespace engine
