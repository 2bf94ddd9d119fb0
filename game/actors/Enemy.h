#pragma once
// A wandering character: every few seconds it picks a random point of the ground plane within
// `wanderRange` units (200 unless the scene says less) of where it started, turns towards it,
// and either runs there or stands idle, while a simple gravity keeps it on the ground. It moves
// through its CharacterController (so walls stop it) and plays its clips by name on `Myself`'s
// Animation (or, for a model with an Animator, cross-fades to the Animator's states of those
// names, and sets the controller's bool parameters of those names to match, so that the
// controller's own transitions keep the pose instead of fighting it).
//
// On a level with a nav mesh, a point is cut back to where a straight walk over the mesh from
// the walker meets an edge: a guard on a roof keeps to the roof, one in a yard keeps out of the
// walls, and nobody wanders out of the level.
//
// Decisions are timed in game seconds, so the walk looks the same at any frame rate; a point
// reached is replaced by a new one at once (facing a point it stands on has no direction). They
// are drawn from the walker's own random source, seeded from its path: a walk repeats exactly
// from run to run and neither disturbs nor is disturbed by the game's other random draws.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Mover.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"

namespace game {

class Enemy : public engine::Behaviour, public engine::Mover {
public:
    /// Multiplier of the fall acceleration.
    float GravityMult = 1;
    /// How fast the walking direction follows the wanted one (blend rate per second).
    float Slip = 10;
    /// Object whose animation plays the clips; its own transform if unset.
    engine::Ref<engine::Transform> Myself;
    /// Units per second.
    float Speed = 3;
    /// Not played by this behaviour.
    std::vector<std::shared_ptr<engine::AudioClip>> footstepSound;
    /// The current wander point.
    engine::Vec3 targetPosition{0};
    /// Game seconds left until the next decision.
    float timethink = 0;
    /// Clip (or Animator state) names.
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    /// Extra ground probe length below the collider's centre.
    float DistanceToGround = 0.1f;
    /// Wander points lie within this of the starting point on each axis.
    float wanderRange = kWanderRange;

    /// The default of wanderRange.
    static constexpr float kWanderRange = 200;
    /// A decision lasts between these many game seconds (100 to 500 frames at 60 fps).
    static constexpr float kThinkMin = 100.0f / 60.0f;
    static constexpr float kThinkMax = 500.0f / 60.0f;
    /// Units per second squared of the fall, before GravityMult.
    static constexpr float kFallAcceleration = 90;

    static void Fields(engine::FieldSet<Enemy>& f) {
        f("GravityMult", &Enemy::GravityMult)("Slip", &Enemy::Slip)("Myself", &Enemy::Myself)(
            "Speed", &Enemy::Speed, engine::FieldRange::Between(0, 100))(
            "footstepSound", &Enemy::footstepSound)("targetPosition", &Enemy::targetPosition)(
            "timethink", &Enemy::timethink)("RunPose", &Enemy::RunPose)("IdlePose", &Enemy::IdlePose)(
            "DistanceToGround", &Enemy::DistanceToGround)("wanderRange", &Enemy::wanderRange);
    }

    /// Grounded: the controller says so, or a short ray below the collider's centre hits.
    bool GroundChecking();
    /// 0 runs to the target, 1 stands idle.
    int state() const { return state_; }
    const engine::Vec3& moveDirection() const { return moveDirection_; }
    float fallvelocity() const { return fallvelocity_; }
    const engine::Vec3& home() const { return home_; }

    void StopMoving() override { SetEnabled(false); }

protected:
    void Start() override;
    void Update() override;

private:
    void Decide();
    void Pose(const std::string& name);

    float fallvelocity_ = 0;
    engine::Vec3 moveDirection_{0};
    int state_ = 0;
    engine::Ref<engine::CharacterController> characterController_;
    bool isGrounded_ = false;
    engine::Vec3 home_{0};
    /// The mesh of the walker's level, if it has one.
    std::shared_ptr<const engine::NavMesh> mesh_;
    engine::Random random_;
};

} // namespace game
