#pragma once
// The bullet-follow camera's chase: the camera keeps behind and above its target with damped yaw
// and height, and looks at it. The rifle enables it when the chase starts and disables it when
// the bullet is gone. Without a target it takes the "Behind" marker of the rifle's current
// bullet; while there is none (between shots, or a bullet without the marker) it does nothing.
// The damping runs in game time, so the chase eases more slowly in slow motion.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class SmoothFollow : public engine::Behaviour {
public:
    /// What the camera chases; empty: the current bullet's "Behind".
    engine::Ref<engine::Transform> target;
    /// Horizontal distance behind the target (world units).
    float distance = 10;
    /// Height above the target (world units).
    float height = 5;
    /// Rates of the height and yaw easing, per second of game time.
    float heightDamping = 2;
    float rotationDamping = 3;

    /// Name of the bullet's child the chase takes when it has no target.
    static constexpr const char* kBehindName = "Behind";

    /// target := `GivenTareget1`.
    void looktarget(engine::Transform* GivenTareget1);

    static void Fields(engine::FieldSet<SmoothFollow>& f) {
        f("target", &SmoothFollow::target)("distance", &SmoothFollow::distance)("height", &SmoothFollow::height)(
            "heightDamping", &SmoothFollow::heightDamping)("rotationDamping", &SmoothFollow::rotationDamping);
    }

protected:
    void LateUpdate() override;
};

} // namespace game
