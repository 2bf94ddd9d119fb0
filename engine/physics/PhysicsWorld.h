#pragma once
// The physics of one game world, on Bullet: bodies with layers, one fixed step at a time, contact
// events after each step, ray casts and character moves.
//
// Bodies are filtered by layer only for queries: every layer collides with every layer. Pairs
// that can never matter get no narrowphase work: two static bodies, or two non-dynamic bodies
// unless one is a trigger and the other belongs to a rigid body or a controller.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RayQuery.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Metres per second squared; (0, -9.81, 0) unless set.
    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);

    /// Puts a new body into the world.
    PhysicsBody& AddBody(BodyDesc desc);
    /// Takes the body out of the world and deletes it; its contacts end without events.
    void RemoveBody(PhysicsBody& body);
    /// Places the body's reference frame at `pose`. Dynamic bodies jump there (keeping their
    /// velocity) and wake up; kinematic ones move there during the next step.
    void SetPose(PhysicsBody& body, const Pose& pose);
    void SetType(PhysicsBody& body, BodyType type);
    void SetMotion(PhysicsBody& body, const BodyMotion& motion);
    void SetLayer(PhysicsBody& body, int layer);

    /// One Bullet step of exactly `seconds` (typical 0.02). Replaces events() with this step's.
    void Step(float seconds);
    /// Contacts that began or ended in the last step, in no particular order.
    const std::vector<ContactEvent>& events() const { return events_; }
    /// Every dynamic body, for writing their poses back after a step.
    const std::vector<PhysicsBody*>& dynamicBodies() const { return dynamic_; }
    std::size_t bodyCount() const { return bodies_.size(); }

    /// The nearest collider along the ray (a zero direction finds nothing).
    std::optional<RayHit> Raycast(const Ray& ray) const;
    /// Appends every collider along the ray, one hit per collider, in Bullet's broadphase order
    /// (not by distance; see AllHitsRay.h).
    void RaycastAll(const Ray& ray, std::vector<RayHit>& hits) const;

    /// Moves a Character body by `displacement` metres with collisions (see CapsuleMover.h); the
    /// `ignored` bodies (the character's own parts) neither block nor push it.
    CharacterMove MoveCharacter(PhysicsBody& body, const Vec3& displacement, const CharacterSettings& settings,
                                const std::vector<const PhysicsBody*>& ignored = {});

    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

private:
    void Insert(PhysicsBody& body);
    void Extract(PhysicsBody& body);
    static Ray Normalized(const Ray& ray);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    struct PairFilter;
    std::unique_ptr<PairFilter> filter_;

    Vec3 gravity_{0, -9.81f, 0};
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<PhysicsBody*> dynamic_;
    ContactTracker contacts_;
    std::vector<ContactEvent> events_;
    std::vector<const btCollisionObject*> ignoredObjects_;  // MoveCharacter's scratch list
};

} // namespace engine
