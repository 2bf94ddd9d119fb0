#pragma once
// Moves a character controller's upright capsule through the world with collisions: it slides
// along what it meets, steps up onto ledges no higher than the step offset and keeps a thin skin
// of space around itself. Triggers never block it.

#include <vector>

#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionWorld;
class btRigidBody;

namespace engine {

/// How a character controller's capsule moves.
struct CharacterSettings {
    /// Metres: ledges up to this high are stepped onto. Typical 0.3.
    float stepOffset = 0.3f;
    /// Degrees: steeper surfaces are walls that are not climbed. Typical 45.
    float slopeLimit = 45;
    /// Metres kept between the capsule and what it touches. Typical 0.01.
    float skinWidth = 0.01f;
};

/// What one move did.
struct CharacterMove {
    Vec3 moved{0};          ///< metres actually travelled
    bool grounded = false;  ///< touched something below during the move
    bool sides = false;     ///< touched something at the sides
    bool above = false;     ///< touched something above
};

/// Moves the capsule `body` (its shape a capsule about +Y) by `displacement` metres and updates
/// its transform and broadphase bounds. A capsule that starts inside something is pushed out first.
/// The `ignored` objects (the character's own parts) neither block nor push it.
CharacterMove MoveCapsule(btCollisionWorld& world, btRigidBody& body, const Vec3& displacement,
                          const CharacterSettings& settings, const std::vector<const btCollisionObject*>& ignored = {});

} // namespace engine
