/*
 * Turns the move and jump inputs left in its public fields into one controller move per frame,
 * carrying only the vertical speed over between frames.
 */
#include "game/weapon/CharacterMotor.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"

namespace game {

void CharacterMotor::Fields(engine::FieldSet<CharacterMotor>& f) {
    f("controller", &CharacterMotor::controller)(
        "walkSpeed", &CharacterMotor::walkSpeed, engine::FieldRange::AtLeast(0))(
        "boostMultiplier", &CharacterMotor::boostMultiplier, engine::FieldRange::AtLeast(0))(
        "gravity", &CharacterMotor::gravity)("jumpSpeed", &CharacterMotor::jumpSpeed, engine::FieldRange::AtLeast(0));
}

void CharacterMotor::Awake() {
    if (!controller) controller = gameObject().GetComponent<engine::CharacterController>();
}

engine::Vec3 CharacterMotor::velocity() const { return controller ? controller->velocity() : engine::Vec3{0}; }

void CharacterMotor::Update() {
    if (!controller) return;
    const float dt = world().time().deltaTime();
    if (controller->isGrounded()) {
        // Resetting on the ground stops fall speed from building up while standing.
        verticalSpeed_ = inputJump ? jumpSpeed : 0.0f;
    }
    // Gravity applies on the ground too: in a 0.02 s frame a standing character gets 0 - 20 * 0.02
    // = -0.4, a jumping one 5 - 0.4 = 4.6.
    verticalSpeed_ -= gravity * dt;
    const engine::Vec3 walk = inputMoveDirection * (walkSpeed * boostMultiplier);
    controller->Move((walk + engine::Vec3{0, verticalSpeed_, 0}) * dt);
}

} // namespace game
