#pragma once
// The player's walking motor: moves the character controller on its object by the move input,
// with gravity and jumping. The player stands at a fixed post, so this is the plain walk the view
// controller and the rifle need: the move input it is given, the speed boost that eases back to
// 1, the jump input, and the real velocity of its controller (for the view and rifle bob).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class CharacterController;
}

namespace game {

class CharacterMotor : public engine::Behaviour {
public:
    /// The controller moved; the one on the same object before the first frame when empty.
    engine::Ref<engine::CharacterController> controller;
    /// Walking speed at full input, world units per second.
    float walkSpeed = 6;
    /// Multiplier on the walking speed (the view controller eases it back to 1).
    float boostMultiplier = 1;
    /// Downward acceleration while in the air, units per second squared.
    float gravity = 20;
    /// Upward speed of a jump, units per second.
    float jumpSpeed = 5;
    /// Desired move direction in world axes, length 0..1 (set by the view controller).
    engine::Vec3 inputMoveDirection{0};
    /// Jump held.
    bool inputJump = false;

    /// The controller's velocity over its last move, units per second (zero without one).
    engine::Vec3 velocity() const;

    static void Fields(engine::FieldSet<CharacterMotor>& f);

protected:
    void Awake() override;
    void Update() override;

private:
    float verticalSpeed_ = 0;
};

} // namespace game
