#pragma once
// The look-ahead of the ray detectors that fly with a bullet: one nearest-hit ray from the
// detector's object along its forward axis, on the default layers (walk-through foliage and the
// like count as obstacles here, unlike for the bullet's hit rays).

#include <optional>

#include "engine/physics/RaycastHit.h"

namespace engine {
class Behaviour;
}

namespace game {

class AS_BulletHiter;

struct DetectorSight {
    /// What the ray met first, if anything.
    std::optional<engine::RaycastHit> hit;
    /// The hit zone it met first; nullptr when it met something else or nothing.
    AS_BulletHiter* zone = nullptr;

    /// The ray met something that is not a hit zone: the bullet is not going to strike a target.
    bool obstacle() const { return hit && !zone; }
};

/// Casts `length` world units ahead of `detector`'s object.
DetectorSight LookAhead(engine::Behaviour& detector, float length);

/// The detectors give the bullet camera up: the view goes back to the player at the end of the
/// frame and, when `detach`, the follow camera is let off the bullet.
void GiveUpBulletCamera(bool detach);

} // namespace game
