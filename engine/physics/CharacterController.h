#pragma once
// An upright capsule moved by code with collisions (the player's motor, walking enemies): Move
// slides it along walls and steps it over small ledges, then moves the object's transform.
// Other bodies bump into it as into a kinematic body; triggers see it enter and leave.

#include <cstdint>
#include <vector>

#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"

namespace engine {

/// Where the last Move touched something.
struct CollisionFlags {
    bool below = false;
    bool sides = false;
    bool above = false;
};

class CharacterController : public Collider {
public:
    /// Metres. Default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total height including both ends, metres. Default 2.
    float height() const { return height_; }
    void SetHeight(float height);
    /// Step offset, slope limit and skin width.
    CharacterSettings settings() const { return {stepOffset_, slopeLimit_, skinWidth_}; }
    void SetSettings(const CharacterSettings& settings);

    /// Moves by `displacement` metres now, with collisions. Does nothing while out of the world.
    CollisionFlags Move(const Vec3& displacement);
    /// Whether the last Move touched ground below.
    bool isGrounded() const { return flags_.below; }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Metres per second of the last Move: what it really travelled over the frame's (or
    /// physics step's) game time.
    const Vec3& velocity() const { return velocity_; }

    static void Fields(FieldSet<CharacterController>& f) {
        ColliderFields(f);
        f("radius", &CharacterController::radius_, FieldRange::Above(0).UpTo(100))(
            "height", &CharacterController::height_, FieldRange::Above(0).UpTo(100))(
            "slopeLimit", &CharacterController::slopeLimit_, FieldRange::Between(0, 90))(
            "stepOffset", &CharacterController::stepOffset_, FieldRange::AtLeast(0))(
            "skinWidth", &CharacterController::skinWidth_, FieldRange::AtLeast(0));
    }

    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool canJoinRigidbody() const override { return false; }

private:
    friend class PhysicsSystem;

    float radius_ = 0.5f;
    float height_ = 2;
    float slopeLimit_ = 45;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.01f;
    CollisionFlags flags_;
    Vec3 velocity_{0};
    // The colliders of the object and its descendants as of the world's structure version
    // partsVersion_ (the physics system's, for the move's own parts).
    std::vector<Collider*> parts_;
    std::uint64_t partsVersion_ = 0;
};

} // namespace engine
