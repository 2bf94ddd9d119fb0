/*
 * Moves a capsule in one call by pushing it out of overlaps, sliding it horizontally with a try at
 * stepping up, then sliding it vertically. The sweeps work on a position passed from stage to
 * stage, and the body itself is placed only while pushing out and at the end. Touches gather in
 * result_ on the way, so a trial that is dropped has to restore it. Both Bullet callbacks share
 * Blocks, which decides what counts as solid.
 */
#include "engine/physics/CapsuleMover.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

const btVector3 kUp(0, 1, 0);

using Ignored = std::vector<const btCollisionObject*>;

// Triggers have no contact response, which is what keeps them out of both the sweeps and the
// overlap tests.
bool Blocks(const btCollisionObject& object, const btCollisionObject& self, const Ignored& ignored) {
    return &object != &self && object.hasContactResponse() &&
           std::find(ignored.begin(), ignored.end(), &object) == ignored.end();
}

// Nearest blocking surface of a sweep, skipping the capsule itself and its own parts, triggers,
// and surfaces it moves away from or along (those would stop a capsule that merely touches them).
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btCollisionObject& self, const Ignored& ignored, const btVector3& direction)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
          self_(self),
          ignored_(ignored),
          direction_(direction) {
        // All bits set, so an object with a non-zero group and mask passes the filter and Blocks
        // does the choosing.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Blocks(*object, self_, ignored_) && ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                          result.m_hitNormalLocal;
        // Only a surface facing against the motion counts; returning the current best fraction
        // leaves the search as it was. Walking along a level floor gives a dot product of 0, so
        // the floor does not stop the walk.
        if (normal.dot(direction_) >= -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }

private:
    const btCollisionObject& self_;
    const Ignored& ignored_;
    btVector3 direction_;
};

// Deepest overlap of the capsule with a solid collider.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject& self, const Ignored& ignored) : self_(self), ignored_(ignored) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Blocks(*object, self_, ignored_) && ContactResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // depth starts at 0 and distances are negative inside a solid, so points that merely touch
        // or are apart are passed over.
        if (point.getDistance() < depth) {
            depth = point.getDistance();
            // The normal points from the second object towards the first.
            push = a->getCollisionObject() == &self_ ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    btScalar depth = 0;
    btVector3 push{0, 0, 0};

private:
    const btCollisionObject& self_;
    const Ignored& ignored_;
};

// The body's shape is cast to convex without a check, so callers must pass a body with a convex
// one.
class Mover {
public:
    Mover(btCollisionWorld& world, btRigidBody& body, const CharacterSettings& settings, const Ignored& ignored)
        : world_(world),
          body_(body),
          ignored_(ignored),
          shape_(*static_cast<const btConvexShape*>(body.getCollisionShape())),
          settings_(settings),
          cosSlope_(std::cos(settings.slopeLimit * math::kDeg2Rad)) {}

    // The overlap push comes first because the sweeps need a free start, and the vertical part
    // last so that the capsule settles from where it walked or stepped to. The distance moved
    // includes the push.
    CharacterMove Move(const btVector3& displacement) {
        const btVector3 start = body_.getWorldTransform().getOrigin();
        btVector3 pos = Depenetrate(start);
        const btVector3 horizontal(displacement.x(), 0, displacement.z());
        if (horizontal.length2() > 1e-12f) pos = MoveHorizontally(pos, horizontal);
        if (displacement.y() != 0) pos = Slide(pos, btVector3(0, displacement.y(), 0), false);
        Place(pos);
        result_.moved = bullet::FromBt(pos - start);
        return result_;
    }

private:
    struct Hit {
        bool hit = false;
        float distance = 0;
        btVector3 normal{0, 0, 0};
    };

    Hit Sweep(const btVector3& from, const btVector3& direction, float distance) const {
        SweepCallback callback(body_, ignored_, direction);
        const btVector3 to = from + direction * distance;
        world_.convexSweepTest(&shape_, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), callback);
        if (!callback.hasHit()) return {};
        return {true, callback.m_closestHitFraction * distance, callback.m_hitNormalWorld.normalized()};
    }

    // A normal height of 0.1 is a surface about 84 degrees from level, so grounded can be set on
    // slopes steeper than slopeLimit.
    void Touch(const btVector3& normal) {
        if (normal.y() > 0.1f)
            result_.grounded = true;
        else if (normal.y() < -0.1f)
            result_.above = true;
        else
            result_.sides = true;
    }

    // Moves by `move`, sliding along what it hits (at most four surfaces).
    btVector3 Slide(btVector3 pos, btVector3 remaining, bool horizontal) {
        const float skin = settings_.skinWidth;
        for (int i = 0; i < 4; ++i) {
            const float length = remaining.length();
            if (length < 1e-6f) break;
            const btVector3 direction = remaining / length;
            // Looks one skin width past the end, so the gap is kept even from a surface just
            // beyond the move.
            const Hit hit = Sweep(pos, direction, length + skin);
            if (!hit.hit) {
                pos += remaining;
                break;
            }
            // With length 1, skin 0.01 and a hit at 0.4 the capsule goes 0.39; a hit closer than
            // the skin gives 0 rather than a step back.
            const float travel = std::clamp(hit.distance - skin, 0.0f, length);
            pos += direction * travel;
            Touch(hit.normal);
            // At a 45 degree limit cosSlope_ is about 0.707: a 30 degree slope has a normal height
            // of 0.866 and is walkable, a 60 degree one has 0.5 and is not.
            const bool walkable = hit.normal.y() >= cosSlope_;
            if (!horizontal && direction.y() < 0 && walkable) break;  // landed: no sliding down gentle slopes
            remaining = direction * (length - travel);
            // Takes away the part that runs into the surface: (1, 0, 0) against a normal of
            // (-0.707, 0, 0.707) leaves (0.5, 0, 0.5).
            remaining -= hit.normal * remaining.dot(hit.normal);
            if (horizontal && !walkable && remaining.y() > 0) remaining.setY(0);  // walls are not climbed
        }
        return pos;
    }

    // Tries the move flat, and again from a step higher if that fell short, keeping the raised
    // attempt only if it lands on walkable ground and gets further.
    btVector3 MoveHorizontally(const btVector3& pos, const btVector3& horizontal) {
        const btVector3 direction = horizontal.normalized();
        const float wanted = horizontal.length();
        const CharacterMove before = result_;
        const btVector3 flat = Slide(pos, horizontal, true);
        const float flatProgress = (flat - pos).dot(direction);
        if (flatProgress >= wanted - 1e-4f || settings_.stepOffset <= 0) return flat;

        // Blocked: try again a step higher, then settle back down onto what is there.
        const CharacterMove flatResult = result_;
        // Undoes the flat try's touches, so the face of a ledge it ran into is not reported when
        // the step succeeds.
        result_ = before;
        const Hit up = Sweep(pos, kUp, settings_.stepOffset + settings_.skinWidth);
        const float rise = up.hit ? std::clamp(up.distance - settings_.skinWidth, 0.0f, settings_.stepOffset)
                                  : settings_.stepOffset;
        const btVector3 raised = Slide(pos + kUp * rise, horizontal, true);
        const Hit down = Sweep(raised, -kUp, rise + settings_.skinWidth);
        if (down.hit && down.normal.y() >= cosSlope_) {
            // With a rise of 0.3 and the ledge 0.11 below, it sinks 0.1 and keeps the 0.01 skin;
            // the clamp keeps it from sinking more than it rose.
            const btVector3 landed = raised - kUp * std::clamp(down.distance - settings_.skinWidth, 0.0f, rise);
            if ((landed - pos).dot(direction) > flatProgress + 1e-4f) {
                Touch(down.normal);
                return landed;
            }
        }
        result_ = flatResult;
        return flat;
    }

    btVector3 Depenetrate(btVector3 pos) {
        for (int i = 0; i < 4; ++i) {
            Place(pos);
            OverlapCallback overlap(body_, ignored_);
            world_.contactTest(&body_, overlap);
            if (overlap.depth > -1e-4f) break;
            // Half a skin extra leaves it clear: depth -0.03 with skin 0.01 moves it 0.035.
            pos += overlap.push * (-overlap.depth + settings_.skinWidth * 0.5f);
        }
        return pos;
    }

    void Place(const btVector3& pos) {
        body_.getWorldTransform().setOrigin(pos);
        world_.updateSingleAabb(&body_);
    }

    btCollisionWorld& world_;
    btRigidBody& body_;
    const Ignored& ignored_;
    const btConvexShape& shape_;
    const CharacterSettings& settings_;
    float cosSlope_;
    CharacterMove result_;
};

} // namespace

CharacterMove MoveCapsule(btCollisionWorld& world, btRigidBody& body, const Vec3& displacement,
                          const CharacterSettings& settings, const Ignored& ignored) {
    return Mover(world, body, settings, ignored).Move(bullet::ToBt(displacement));
}

} // namespace engine
