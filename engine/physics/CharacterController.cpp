/*
 * Holds the capsule's sizes and movement settings and passes moves to the PhysicsSystem, then
 * turns the outcome into the flags and velocity that last until the next move.
 */
#include "engine/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/World.h"
#include "engine/physics/CollisionShapes.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

// No ShapeChanged here: none of these alter the capsule's shape.
void CharacterController::SetSettings(const CharacterSettings& settings) {
    stepOffset_ = settings.stepOffset;
    slopeLimit_ = settings.slopeLimit;
    skinWidth_ = settings.skinWidth;
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    return shapes::Capsule(radius_ * std::max(s.x, s.z), height_ * s.y, 1);
}

CollisionFlags CharacterController::Move(const Vec3& displacement) {
    PhysicsSystem* system = world().GetSystem<PhysicsSystem>();
    // The stored flags and velocity of the last move stay as they were.
    if (!system || !inWorld()) return {};
    const CharacterMove move = system->Move(*this, displacement);
    flags_ = {move.grounded, move.sides, move.above};
    const float seconds = world().time().deltaTime();
    // A frame without game time would divide by zero; 0.05 m in 0.02 s gives 2.5 m/s.
    velocity_ = seconds > 0 ? move.moved / seconds : Vec3(0);
    return flags_;
}

} // namespace engine
