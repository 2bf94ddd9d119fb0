/*
 * Owns the Bullet world and its bodies, advances it one step at a time and answers ray casts and
 * character moves. Bodies enter and leave through Insert and Extract, which also maintain the list
 * of dynamic ones; a change of type, or of a dynamic body's motion, takes the body out, applies
 * the settings and puts it back. Step collects contact events that stay readable until the next
 * Step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/AllHitsRay.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Layers.h"
#include "engine/physics/NearestHitRay.h"

namespace engine {

// Decides which pairs Bullet examines at all. It needs a PhysicsBody as the user pointer of both
// objects.
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
            !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const PhysicsBody*>(
            static_cast<const btCollisionObject*>(proxy0->m_clientObject)->getUserPointer());
        const auto* b = static_cast<const PhysicsBody*>(
            static_cast<const btCollisionObject*>(proxy1->m_clientObject)->getUserPointer());
        if (a->dynamic() || b->dynamic()) return true;
        // Without a dynamic body only triggers matter, and one side must move. A kinematic trigger
        // against a static wall passes; two static bodies, or a solid kinematic one against a
        // wall, do not.
        return (a->trigger() || b->trigger()) && (a->moving() || b->moving());
    }
};

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      filter_(std::make_unique<PairFilter>()) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(bullet::ToBt(gravity_));
    // Resting and static bodies keep their bounds; SetPose and MoveCharacter refresh them.
    world_->setForceUpdateAllAabbs(false);
}

// Bullet holds plain pointers to the bodies, so they leave its world before either is destroyed.
PhysicsWorld::~PhysicsWorld() {
    for (auto& body : bodies_) world_->removeRigidBody(&body->bulletBody());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(bullet::ToBt(gravity));
    // Bullet's own setGravity passes the value only to active bodies; this loop also reaches
    // sleeping ones, without waking them.
    for (PhysicsBody* body : dynamic_)
        if (body->motion().useGravity) body->bulletBody().setGravity(bullet::ToBt(gravity));
}

PhysicsBody& PhysicsWorld::AddBody(BodyDesc desc) {
    auto owned = std::make_unique<PhysicsBody>(std::move(desc));
    PhysicsBody& body = *owned;
    body.slot_ = bodies_.size();
    bodies_.push_back(std::move(owned));
    // Mass and gravity must be set before Insert, because Bullet sorts bodies into its lists as
    // they are added.
    body.ApplyMotion(bullet::ToBt(gravity_));
    Insert(body);
    return body;
}

void PhysicsWorld::Insert(PhysicsBody& body) {
    const bool solid = body.partCount() > 0;
    // A body with shapes accepts every layer. One without gets group and mask 0, so the pair
    // filter rejects it against everything.
    world_->addRigidBody(&body.bulletBody(), solid ? LayerBit(body.layer()) : 0, solid ? -1 : 0);
    if (body.dynamic()) {
        body.dynamicSlot_ = dynamic_.size();
        dynamic_.push_back(&body);
    }
}

// Must run while type_ still has the value Insert saw, or the dynamic list goes wrong. The last
// dynamic body takes the freed place: removing the first of three puts the third at index 0.
void PhysicsWorld::Extract(PhysicsBody& body) {
    world_->removeRigidBody(&body.bulletBody());
    if (body.dynamic()) {
        dynamic_.back()->dynamicSlot_ = body.dynamicSlot_;
        dynamic_[body.dynamicSlot_] = dynamic_.back();
        dynamic_.pop_back();
    }
}

// Destroys the body, so the contact records drop it first.
void PhysicsWorld::RemoveBody(PhysicsBody& body) {
    contacts_.Forget(body);
    Extract(body);
    const std::size_t slot = body.slot_;
    bodies_.back()->slot_ = slot;
    std::swap(bodies_[slot], bodies_.back());
    bodies_.pop_back();
}

void PhysicsWorld::SetPose(PhysicsBody& body, const Pose& pose) {
    btRigidBody& bt = body.bulletBody();
    if (body.type() == BodyType::Kinematic || body.type() == BodyType::Character) {
        // The step derives the kinematic velocity from the last step's transform to this one.
        bt.setWorldTransform(body.BodyTransform(pose));
    } else {
        body.SetReferencePose(pose);
        // A sleeping body would otherwise hang at the new pose until something touched it.
        if (body.dynamic()) bt.activate(true);
    }
    // A step refreshes the bounds of active bodies only; without this, rays and overlaps would
    // find a static body at its old place.
    world_->updateSingleAabb(&bt);
}

void PhysicsWorld::SetType(PhysicsBody& body, BodyType type) {
    if (body.type() == type) return;
    Extract(body);
    body.type_ = type;
    body.ApplyMotion(bullet::ToBt(gravity_));
    Insert(body);
}

void PhysicsWorld::SetMotion(PhysicsBody& body, const BodyMotion& motion) {
    // Stored for other types too, so a later SetType to dynamic uses it.
    body.motion_ = motion;
    if (!body.dynamic()) return;
    // Bullet keeps per-body mass and gravity lists: re-adding the body refreshes them.
    Extract(body);
    body.ApplyMotion(bullet::ToBt(gravity_));
    Insert(body);
}

void PhysicsWorld::SetLayer(PhysicsBody& body, int layer) {
    body.layer_ = layer;
    if (btBroadphaseProxy* proxy = body.bulletBody().getBroadphaseHandle(); proxy && body.partCount() > 0)
        proxy->m_collisionFilterGroup = LayerBit(layer);
}

void PhysicsWorld::Step(float seconds) {
    events_.clear();
    // With 0 substeps Bullet takes one step of exactly this length, instead of cutting the time
    // into fixed units and interpolating.
    world_->stepSimulation(seconds, 0);
    contacts_.Update(*dispatcher_, events_);
}

// Only the direction is scaled to length 1; maxDistance stays in world units. Direction (0, 0, 5)
// with distance 10 still reaches 10 units, not 50.
Ray PhysicsWorld::Normalized(const Ray& ray) {
    Ray unit = ray;
    unit.direction = math::Normalized(ray.direction);
    unit.maxDistance = std::min(ray.maxDistance, kMaxRayDistance);
    return unit;
}

std::optional<RayHit> PhysicsWorld::Raycast(const Ray& ray) const {
    const Ray unit = Normalized(ray);
    // A ray without a direction hits nothing.
    if (unit.direction == Vec3(0)) return std::nullopt;
    return CastNearestHit(*broadphase_, unit);
}

void PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RayHit>& hits) const {
    const Ray unit = Normalized(ray);
    if (unit.direction == Vec3(0)) return;
    CastAllHits(*broadphase_, unit, hits);
}

CharacterMove PhysicsWorld::MoveCharacter(PhysicsBody& body, const Vec3& displacement,
                                          const CharacterSettings& settings,
                                          const std::vector<const PhysicsBody*>& ignored) {
    // The sweep handles one capsule, so other bodies get an empty result and stay put.
    if (body.type() != BodyType::Character || body.partCount() != 1) return {};
    ignoredObjects_.clear();
    for (const PhysicsBody* part : ignored)
        if (part && part != &body) ignoredObjects_.push_back(&part->bulletBody());
    return MoveCapsule(*world_, body.bulletBody(), displacement, settings, ignoredObjects_);
}

} // namespace engine
