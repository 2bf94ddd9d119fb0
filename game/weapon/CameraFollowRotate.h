#pragma once
// Pins its object (a camera, usually) to a target with a fixed offset, either facing the target
// or copying its rotation, after every frame's updates.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

class CameraFollowRotate : public engine::Behaviour {
public:
    /// Whether the offset is in world axes or in the target's own frame (scaled with it).
    enum class Space { World = 0, Self = 1 };

    /// The object followed; without one the object stays where it is.
    engine::Ref<engine::Transform> target;
    /// Offset from the target (world units, or the target's local units).
    engine::Vec3 offsetPosition{0};
    Space offsetPositionSpace = Space::Self;
    /// true: face the target; false: take the target's rotation.
    bool lookAt = true;

    /// The warning of a follower without a target (written once per follower).
    static constexpr const char* kMissingTarget = "Missing target ref !";

    /// Places the object once.
    void Refresh();

    static void Fields(engine::FieldSet<CameraFollowRotate>& f) {
        f("target", &CameraFollowRotate::target)("offsetPosition", &CameraFollowRotate::offsetPosition)(
            "offsetPositionSpace", &CameraFollowRotate::offsetPositionSpace)("lookAt", &CameraFollowRotate::lookAt);
    }

protected:
    void LateUpdate() override { Refresh(); }

private:
    bool warned_ = false;
};

} // namespace game
