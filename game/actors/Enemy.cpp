/*
 * Moves a wandering character by alternating timed decisions with per-frame steering. Start
 * records the home point, seeds the random source and fetches the nav mesh, all of which Decide
 * relies on. Update then counts down to the next decision, turns towards the point, picks the pose
 * and hands a single combined move, walking plus falling, to the CharacterController.
 */
#include "game/actors/Enemy.h"

#include <algorithm>
#include <optional>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {

/// A point this close (horizontally) counts as reached.
constexpr float kReached = 0.1f;
/// Seconds of the cross-fade between running and standing.
constexpr float kPoseFade = 0.3f;

} // namespace

void Enemy::Start() {
    if (!Myself) Myself = &transform();
    characterController_ = gameObject().GetComponent<engine::CharacterController>();
    home_ = transform().position();
    // FNV-1a hash of the object's path. The cast to unsigned char keeps bytes above 127 from
    // sign-extending into the upper bits of the seed.
    std::uint64_t seed = 14695981039346656037ull;
    for (char c : engine::PathOf(gameObject())) seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    random_.Seed(seed);
    if (engine::NavMeshSurface* surface = engine::NavMeshSurface::For(gameObject())) mesh_ = surface->navMesh();
    if (auto* animation = Myself->gameObject().GetComponent<engine::Animation>())
        animation->PlayQueued(IdlePose);
    else if (auto* animator = Myself->gameObject().GetComponent<engine::Animator>())
        animator->CrossFade(IdlePose, kPoseFade);
}

// Draws a new point, duration and state together. Points are offset from home_, not from the
// current position, so the walk cannot drift away: with home x = 10 and wanderRange 200, x lies
// between -190 and 210. A negative range is treated as 0.
void Enemy::Decide() {
    engine::Random& random = random_;
    const float range = std::max(wanderRange, 0.0f);
    const float x = random.Range(-range, range);
    const float z = random.Range(-range, range);
    targetPosition = home_ + engine::Vec3(x, 0, z);
    if (mesh_)
        if (std::optional<engine::Vec3> end = mesh_->StraightWalkEnd(transform().position(), targetPosition))
            targetPosition = *end;
    timethink = random.Range(kThinkMin, kThinkMax);
    state_ = random.Range(0, 2);
}

void Enemy::Pose(const std::string& name) {
    if (!Myself) return;
    if (auto* animation = Myself->gameObject().GetComponent<engine::Animation>())
        animation->CrossFade(name, kPoseFade);
    else if (auto* animator = Myself->gameObject().GetComponent<engine::Animator>()) {
        // A controller whose transitions follow bools of these names (the people's "Walk" and
        // "Run") would leave the state again at once: the bools say which pose is wanted.
        if (animator->controller)
            for (const std::string* pose : {&RunPose, &IdlePose})
                if (const int p = animator->controller->FindParameter(*pose);
                    p >= 0 && animator->controller->parameters[p].type == engine::AnimatorParameterType::Bool)
                    animator->SetBool(*pose, *pose == name);
        animator->CrossFade(name, kPoseFade);
    }
}

bool Enemy::GroundChecking() {
    const engine::Collider* collider = gameObject().GetComponent<engine::Collider>();
    if (!collider) return false;
    if (characterController_ && characterController_->isGrounded()) return true;
    const engine::Vec3 centre = collider->bounds().center();
    return engine::Physics::Raycast(world(), centre, -engine::math::kUp, DistanceToGround + 0.1f).has_value();
}

void Enemy::Update() {
    const float dt = world().time().deltaTime();
    // timethink starts at 0 unless the scene sets it, so the first frame decides at once.
    if (timethink <= 0) Decide();
    else timethink -= dt;

    isGrounded_ = GroundChecking();
    engine::Transform& t = transform();
    const engine::Vec3 here = t.position();
    // Levelling the point with the walker makes the distance below horizontal and keeps the turn
    // from tilting the body.
    targetPosition.y = here.y;
    engine::Vec3 toTarget = targetPosition - here;
    if (engine::math::Magnitude(toTarget) < kReached) {
        Decide();  // standing on its point: a new one rather than a turn towards nowhere
        targetPosition.y = here.y;
        toTarget = targetPosition - here;
    }
    const engine::Vec3 direction = engine::math::Normalized(toTarget);
    // The new point can again be the walker's own position, for example at home with wanderRange
    // 0; there is then no heading to turn to. Otherwise a 1/60 s frame covers about 0.083 of the
    // remaining turn.
    if (direction != engine::Vec3(0))
        t.SetRotation(engine::math::Nlerp(t.rotation(), engine::math::LookRotation(direction), dt * 5));

    if (state_ == 0) {
        Pose(RunPose);
        // With Slip 10, a 1/60 s frame blends about 0.167 of the way to the wanted direction, so
        // the walker eases into a run, whereas idling stops it at once.
        moveDirection_ = engine::math::Lerp(moveDirection_, direction, dt * Slip);
    } else {
        Pose(IdlePose);
        moveDirection_ = engine::Vec3(0);
    }
    // Written after both branches because each of them also changes y, which must carry the fall
    // alone.
    moveDirection_.y = fallvelocity_;
    if (characterController_) characterController_->Move(moveDirection_ * Speed * dt);
    if (!isGrounded_) fallvelocity_ += GravityMult * -kFallAcceleration * dt;
}

} // namespace game
