#include "game/weapon/CameraFollowRotate.h"

#include "engine/core/World.h"

namespace game {

void CameraFollowRotate::Refresh() {
    if (!target) {
        // Once, not every frame: the warning names the follower, the rest would be noise.
        if (!warned_) world().log().Write(engine::PathOf(gameObject()) + ": " + kMissingTarget);
        warned_ = true;
        return;
    }
    engine::Transform& self = transform();
    self.SetPosition(offsetPositionSpace == Space::Self ? target->TransformPoint(offsetPosition)
                                                        : target->position() + offsetPosition);
    if (lookAt) {
        self.LookAt(target->position());
    } else {
        self.SetRotation(target->rotation());
    }
}

} // namespace game
