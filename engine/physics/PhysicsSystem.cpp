/*
 * Keeps the Bullet bodies in step with the scene's transforms: one body for each rigid body, and
 * one for each collider that has a shape but does not join a rigid body. The component hooks
 * (Attach, Detach, Refresh) build and drop bodies, and an Entry ties each body to the transform it
 * follows. Changed transforms queue themselves through the watcher calls; a physics step drains
 * that queue, simulates, writes dynamic poses back and then tells the behaviours about contacts.
 * The pose version stored in an Entry separates the system's own writes from those of other code,
 * so a pose it has just written is not taken for a teleport.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

/// One body in the world and the transform it follows (or, for dynamic bodies, drives).
struct PhysicsSystem::Entry {
    PhysicsBody* body = nullptr;
    Transform* reference = nullptr;
    // Null for a body that a single collider has to itself; removal and rebuilding choose their
    // path by this.
    Rigidbody* rigidbody = nullptr;  // the rigid body whose shape this is
    std::uint64_t version = 0;      // reference's poseVersion when the body was last placed
    // World scale the shapes were built with. It is baked into them, so a different scale needs a
    // rebuild, not a move.
    Vec3 scale{1};
    int layer = 0;
    // Index in entries_, rewritten when RemoveEntry moves the last entry into a gap.
    std::size_t slot = 0;
    std::uint32_t watchSlot = 0;  // reference's record in watched_
};

// Copy of a ContactEvent that holds handles instead of bodies, so that delivery can tell when a
// callback has removed one of the colliders.
struct PhysicsSystem::PendingEvent {
    ContactEventType type;
    Ref<Collider> a;
    Ref<Collider> b;
    Vec3 point;
    Vec3 normal;  // from b towards a
    float impulse;
};

namespace {

BodyMotion MotionOf(const Rigidbody& rigidbody) {
    BodyMotion motion;
    motion.mass = rigidbody.mass();
    motion.linearDrag = rigidbody.drag();
    motion.angularDrag = rigidbody.angularDrag();
    motion.useGravity = rigidbody.useGravity();
    motion.freezeRotation = rigidbody.freezeRotation();
    motion.canSleep = rigidbody.canSleep();
    return motion;
}

BodyType TypeOf(const Rigidbody& rigidbody) {
    return rigidbody.isKinematic() ? BodyType::Kinematic : BodyType::Dynamic;
}

// A body has a single layer for all its parts, so a collider on another layer than the rigid
// body's object cannot be one of its parts. Place gives it a kinematic body of its own instead.
bool JoinsRigidbody(const Collider& collider, const Rigidbody& rigidbody) {
    return collider.canJoinRigidbody() && collider.gameObject().layer() == rigidbody.gameObject().layer();
}

// The colliders of `rigidbody`'s object and descendants that belong to it.
std::vector<Collider*> CollidersOf(const Rigidbody& rigidbody) {
    std::vector<Collider*> found = rigidbody.gameObject().GetComponentsInChildren<Collider>(true);
    // The search also finds colliders below a nested rigid body; those answer to that one and are
    // dropped here.
    std::erase_if(found, [&](Collider* c) { return c->attachedRigidbody() != &rigidbody; });
    return found;
}

} // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {}

// Transforms are released first so that none reports a change to a system that is gone. Free slots
// in watched_ have no transform and are skipped.
PhysicsSystem::~PhysicsSystem() {
    for (const Watched& watched : watched_)
        if (watched.transform) watched.transform->SetPoseWatcher(nullptr);
    // Components that outlive the system must not point into it.
    for (const auto& entry : entries_) {
        for (std::size_t i = 0; i < entry->body->partCount(); ++i)
            if (Collider* c = ColliderOf(*entry->body, i)) c->body_ = nullptr;
        if (entry->rigidbody) entry->rigidbody->body_ = nullptr;
    }
}

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (PhysicsSystem* system = world.GetSystem<PhysicsSystem>()) return *system;
    World::ModuleNotInstalled("physics");
}

void physics::RegisterComponents(ComponentRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<CharacterController>("CharacterController");
}

// The cast holds because BuildOwn and BuildRigidbody store a plain Collider pointer as the part's
// owner. Null for a body without parts or an index out of range.
Collider* PhysicsSystem::ColliderOf(const PhysicsBody& body, std::size_t part) {
    return static_cast<Collider*>(body.partOwner(part));
}

// Valid only for bodies made by AddEntry, which sets their owner to the Entry. WriteBack relies on
// this for each dynamic body in the world.
PhysicsSystem::Entry& PhysicsSystem::EntryOf(const PhysicsBody& body) { return *static_cast<Entry*>(body.owner()); }

// ---- Building bodies --------------------------------------------------------------------------

PhysicsSystem::Entry& PhysicsSystem::AddEntry(BodyDesc desc, Transform& reference, Rigidbody* rigidbody) {
    auto entry = std::make_unique<Entry>();
    entry->reference = &reference;
    entry->rigidbody = rigidbody;
    entry->scale = reference.lossyScale();
    desc.pose = {reference.position(), reference.rotation()};
    entry->version = reference.poseVersion();  // read after the pose: reading cleans it
    entry->layer = reference.gameObject().layer();
    desc.layer = entry->layer;
    // The Entry stays at this address when its unique_ptr moves into entries_ or changes place
    // there, so the body can keep a raw pointer.
    desc.owner = entry.get();
    entry->body = &physics_.AddBody(std::move(desc));
    entry->slot = entries_.size();
    // A transform has one watch slot however many entries refer to it, for example a rigid body
    // and a collider of another kind on the same object.
    entry->watchSlot = WatchedOf(reference) ? reference.poseWatchSlot() : Watch(reference);
    watched_[entry->watchSlot].entries.push_back(entry.get());
    entries_.push_back(std::move(entry));
    return *entries_.back();
}

// Undoes AddEntry. The body and the entry are destroyed here, so callers must not use either
// afterwards, nor a reference taken from EntryOf before the call.
void PhysicsSystem::RemoveEntry(Entry& entry) {
    // Must come before RemoveBody, which destroys the body along with the part list read here.
    for (std::size_t i = 0; i < entry.body->partCount(); ++i)
        if (Collider* c = ColliderOf(*entry.body, i)) c->body_ = nullptr;
    if (entry.rigidbody) entry.rigidbody->body_ = nullptr;
    physics_.RemoveBody(*entry.body);
    // A transform that went first (WatchEnded) left its slot without one: nothing to tell it.
    if (Watched& watched = watched_[entry.watchSlot]; watched.transform == entry.reference) {
        std::erase(watched.entries, &entry);
        if (watched.entries.empty()) {
            entry.reference->SetPoseWatcher(nullptr);
            Unwatch(entry.watchSlot);
        }
    }
    // Fills the gap with the last entry, so removal does not shift the others. With entries A, B,
    // C, removing A leaves C, B and C gets slot 0. When the entry is itself the last, the swap
    // changes nothing.
    const std::size_t slot = entry.slot;
    entries_.back()->slot = slot;
    std::swap(entries_[slot], entries_.back());
    entries_.pop_back();
}

// Joining means rebuilding the whole rigid body, since its parts are fixed when the body is
// created.
void PhysicsSystem::Place(Collider& collider) {
    Rigidbody* rigidbody = collider.attachedRigidbody();
    if (rigidbody && JoinsRigidbody(collider, *rigidbody))
        BuildRigidbody(*rigidbody);
    else
        BuildOwn(collider, rigidbody != nullptr);
}

// Leaves body_ as it was when there is no shape, so callers must cope with a collider that has no
// body. Any earlier own body must already be removed.
void PhysicsSystem::BuildOwn(Collider& collider, bool followsRigidbody) {
    if (!collider.hasShape()) return;
    const Vec3 scale = collider.transform().lossyScale();
    std::unique_ptr<btCollisionShape> shape = collider.BuildShape(scale);
    if (!shape) {
        world_.log().Write(fmt::format("Physics: collider on \"{}\" has no usable shape (a mesh collider needs a "
                                       "mesh with whole triangles and indices inside its vertices)",
                                       collider.gameObject().name()));
        return;
    }
    BodyDesc desc;
    if (dynamic_cast<CharacterController*>(&collider))
        desc.type = BodyType::Character;
    else
        desc.type = followsRigidbody ? BodyType::Kinematic : BodyType::Static;
    desc.trigger = collider.isTrigger();
    // The body frame is the collider's own transform without its scale, so the centre is scaled by
    // hand: centre (0, 1, 0) at scale 2 gives a local position of (0, 2, 0).
    desc.parts.push_back(BodyPart{std::move(shape), Pose{collider.center() * scale}, &collider});
    Entry& entry = AddEntry(std::move(desc), collider.transform(), nullptr);
    collider.body_ = entry.body;
    collider.part_ = 0;
}

// Leaves a collider alone when its body belongs to a rigid body, since removing that would take
// the other parts with it.
void PhysicsSystem::RemoveOwn(Collider& collider) {
    if (collider.body_ && !EntryOf(*collider.body_).rigidbody) RemoveEntry(EntryOf(*collider.body_));
}

// Builds the body anew from the colliders that can join at this moment. It still makes a body when
// none can, so a rigid body without shapes can move.
void PhysicsSystem::BuildRigidbody(Rigidbody& rigidbody) {
    Vec3 velocity{0}, angular{0};
    // Read before RemoveEntry destroys the old body; otherwise adding a collider in flight would
    // stop the object.
    if (rigidbody.body_) {
        velocity = rigidbody.body_->velocity();
        angular = rigidbody.body_->angularVelocity();
        RemoveEntry(EntryOf(*rigidbody.body_));
    }
    Transform& frame = rigidbody.transform();
    const Vec3 framePosition = frame.position();
    const Quat toFrame = glm::inverse(frame.rotation());

    BodyDesc desc;
    desc.type = TypeOf(rigidbody);
    desc.motion = MotionOf(rigidbody);
    std::vector<Collider*> members;
    for (Collider* c : CollidersOf(rigidbody)) {
        // Detach clears attached_ before it calls this, which is how a leaving collider drops out
        // of the new body.
        if (!c->attached_ || !c->hasShape() || !JoinsRigidbody(*c, rigidbody)) continue;
        // A collider that had a body to itself gives it up, or it would exist twice in the world.
        RemoveOwn(*c);
        const Transform& t = c->transform();
        const Vec3 scale = t.lossyScale();
        std::unique_ptr<btCollisionShape> shape = c->BuildShape(scale);
        if (!shape) continue;
        // World position of the shape's centre, brought into the rigid body's frame below. With
        // the frame at (10, 0, 0) unrotated and a centre at (10, 2, 0), the local position is (0,
        // 2, 0).
        const Vec3 centre = t.position() + t.rotation() * (c->center() * scale);
        desc.parts.push_back(BodyPart{std::move(shape), Pose{toFrame * (centre - framePosition), toFrame * t.rotation()}, c});
        // Pushed together with the part, after the skips above, so that an index in members is
        // also the part index stored in part_.
        members.push_back(c);
    }
    Entry& entry = AddEntry(std::move(desc), frame, &rigidbody);
    rigidbody.body_ = entry.body;
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i]->body_ = entry.body;
        members[i]->part_ = i;
    }
    if (entry.body->dynamic()) {
        entry.body->SetVelocity(velocity);
        entry.body->SetAngularVelocity(angular);
    }
}

// ---- Component hooks ----------------------------------------------------------------------------

void PhysicsSystem::Attach(Collider& collider) {
    collider.attached_ = true;
    Place(collider);
}

void PhysicsSystem::Detach(Collider& collider) {
    collider.attached_ = false;
    if (!collider.body_) return;
    Entry& entry = EntryOf(*collider.body_);
    if (entry.rigidbody)
        BuildRigidbody(*entry.rigidbody);
    else
        RemoveEntry(entry);
}

// Also gives a collider without a body a new try: Detach then returns early and Attach builds from
// the current settings.
void PhysicsSystem::Refresh(Collider& collider) {
    Detach(collider);
    Attach(collider);
}

void PhysicsSystem::Attach(Rigidbody& rigidbody) {
    rigidbody.attached_ = true;
    std::vector<Rigidbody*> outer;  // bodies that lose colliders to this one
    for (Collider* c : CollidersOf(rigidbody)) {
        if (!c->attached_) continue;
        if (c->body_ && EntryOf(*c->body_).rigidbody) {
            outer.push_back(EntryOf(*c->body_).rigidbody);
            c->body_ = nullptr;
        }
        RemoveOwn(*c);
        // These had been built without regard to this rigid body; they come back as kinematic
        // bodies that follow it.
        if (!JoinsRigidbody(*c, rigidbody)) BuildOwn(*c, true);
    }
    BuildRigidbody(rigidbody);
    // One body may have been noted once for each collider it lost. Duplicates are removed so that
    // each is rebuilt once: three colliders taken from one body cause one rebuild.
    std::sort(outer.begin(), outer.end());
    outer.erase(std::unique(outer.begin(), outer.end()), outer.end());
    for (Rigidbody* r : outer) BuildRigidbody(*r);
}

// Joined colliders lose their body with the entry, and followers lose their kinematic one in the
// loop. Place then decides afresh what each still attached collider becomes.
void PhysicsSystem::Detach(Rigidbody& rigidbody) {
    const std::vector<Collider*> colliders = CollidersOf(rigidbody);
    rigidbody.attached_ = false;
    if (rigidbody.body_) RemoveEntry(EntryOf(*rigidbody.body_));
    for (Collider* c : colliders) {
        if (!c->attached_) continue;
        RemoveOwn(*c);
        Place(*c);
    }
}

// Changes the settings on the existing body, so shapes, parts and contacts of the colliders need
// no new Entry.
void PhysicsSystem::Refresh(Rigidbody& rigidbody) {
    if (!rigidbody.body_) return;
    physics_.SetType(*rigidbody.body_, TypeOf(rigidbody));
    physics_.SetMotion(*rigidbody.body_, MotionOf(rigidbody));
}

CharacterMove PhysicsSystem::Move(CharacterController& controller, const Vec3& displacement) {
    if (!controller.body_) return {};
    Entry& entry = EntryOf(*controller.body_);
    // Brings the body to where code may have put the transform since the last step, so the move
    // starts from the right place.
    if (!SyncEntry(entry)) {
        Refresh(controller);
        if (!controller.body_) return {};
    }
    // Looked up again because Refresh destroys the first entry and makes another.
    Entry& current = EntryOf(*controller.body_);
    // The character's own colliders (hit zones riding its bones) move with it: were they solid
    // to it, it would push itself along. They are looked up again only after the scene changed.
    if (controller.partsVersion_ != world_.structureVersion()) {
        controller.gameObject().GetComponentsInChildren(controller.parts_);
        controller.partsVersion_ = world_.structureVersion();
    }
    own_.clear();
    for (const Collider* part : controller.parts_)
        if (part != &controller && part->body_) own_.push_back(part->body_);
    const CharacterMove move = physics_.MoveCharacter(*current.body, displacement, controller.settings(), own_);
    Transform& t = *current.reference;
    if (move.moved != Vec3(0)) t.SetPosition(t.position() + move.moved);
    t.position();  // cleans the pose, so the version below stays until the next change
    // The body already stands where the move ended. Storing this version keeps the next sync from
    // placing it again.
    current.version = t.poseVersion();
    return move;
}

// ---- The step -----------------------------------------------------------------------------------

bool PhysicsSystem::SyncEntry(Entry& entry) {
    Transform& t = *entry.reference;
    // Equal versions mean the body already has this pose, as after WriteBack or Move.
    if (t.poseVersion() != entry.version) {
        // The version is left old here, so the entry stays out of date until it is rebuilt.
        if (t.lossyScale() != entry.scale) return false;
        physics_.SetPose(*entry.body, Pose{t.position(), t.rotation()});
        entry.version = t.poseVersion();
    }
    return t.gameObject().layer() == entry.layer;
}

// The slot number means something only when this system is the watcher, so that is tested before
// indexing watched_.
PhysicsSystem::Watched* PhysicsSystem::WatchedOf(const Transform& transform) {
    if (transform.poseWatcher() != this) return nullptr;
    Watched& watched = watched_[transform.poseWatchSlot()];
    return watched.transform == &transform ? &watched : nullptr;
}

// May grow watched_, which invalidates references to its records; slot numbers stay valid because
// the list never shrinks.
std::uint32_t PhysicsSystem::Watch(Transform& transform) {
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(watched_.size());
        watched_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    watched_[slot].transform = &transform;
    transform.SetPoseWatcher(this, slot);
    return slot;
}

void PhysicsSystem::Unwatch(std::uint32_t slot) {
    Watched& watched = watched_[slot];
    // A slot left in the queue would be handed to the next transform watched, and be synced for it
    // or queued twice.
    if (watched.queued) std::erase(moved_, slot);
    watched.transform = nullptr;
    watched.entries.clear();
    watched.queued = false;
    freeSlots_.push_back(slot);
}

void PhysicsSystem::PoseChanged(Transform& transform) {
    Watched* watched = WatchedOf(transform);
    // The flag keeps a transform that changes many times between steps in the queue once.
    if (!watched || watched->queued) return;
    watched->queued = true;
    moved_.push_back(transform.poseWatchSlot());
}

// The entries stay, without a watch record, until their components remove them; RemoveEntry allows
// for that.
void PhysicsSystem::WatchEnded(Transform& transform) {
    if (WatchedOf(transform)) Unwatch(transform.poseWatchSlot());
}

void PhysicsSystem::SyncTransforms() {
    // Only the transforms that changed since the last sync: a level's thousands of still
    // colliders cost nothing here.
    syncing_.swap(moved_);
    for (const std::uint32_t slot : syncing_) {
        Watched& watched = watched_[slot];
        watched.queued = false;
        for (Entry* entry : watched.entries) {
            // Rebuilding is put off until the loop ends, because it adds and removes entries in
            // the very lists being walked.
            if (SyncEntry(*entry)) continue;
            if (entry->rigidbody)
                staleRigidbodies_.emplace_back(entry->rigidbody);
            else
                staleColliders_.emplace_back(ColliderOf(*entry->body, 0));
        }
    }
    syncing_.clear();
    // Handles and the body_ test are needed because an earlier rebuild can change what a later
    // item refers to.
    for (const Ref<Rigidbody>& r : staleRigidbodies_)
        if (r && r->body_) BuildRigidbody(*r);
    for (const Ref<Collider>& c : staleColliders_)
        if (c && c->body_) Refresh(*c);
    staleRigidbodies_.clear();
    staleColliders_.clear();
}

void PhysicsSystem::WriteBack() {
    for (PhysicsBody* body : physics_.dynamicBodies()) {
        // A sleeping body does not move, so its transform is not touched.
        if (!body->awake()) continue;
        Entry& entry = EntryOf(*body);
        const Pose pose = body->pose();
        Transform& t = *entry.reference;
        // This puts the transform in the queue again; the next sync finds equal versions and only
        // compares scale and layer.
        t.SetPositionAndRotation(pose.position, pose.rotation);
        t.position();  // cleans the pose, so the version below stays until the next change
        entry.version = t.poseVersion();
    }
}

// Poses are written back before delivery so that callbacks see where objects ended up, and
// delivery is last because callbacks may remove bodies.
void PhysicsSystem::OnPhysicsStep(float stepSeconds) {
    SyncTransforms();
    physics_.Step(stepSeconds);
    WriteBack();
    Deliver();
}

void PhysicsSystem::Deliver() {
    const std::vector<ContactEvent>& events = physics_.events();
    if (events.empty()) return;
    // Handles first: a callback may remove any collider, including ones of later events.
    pending_.clear();
    for (const ContactEvent& e : events)
        pending_.push_back({e.type, ColliderOf(*e.bodyA, e.partA), ColliderOf(*e.bodyB, e.partB), e.point, e.normal,
                            e.impulse});
    for (const PendingEvent& event : pending_) {
        if (!event.a || !event.b) continue;
        DeliverTo(*event.a, *event.b, event, true);
        // The first callback may have removed either collider, so both are tested again before the
        // other side is told.
        if (!event.a || !event.b) continue;
        DeliverTo(*event.b, *event.a, event, false);
    }
}

void PhysicsSystem::DeliverTo(Collider& self, Collider& other, const PendingEvent& event, bool selfIsA) {
    const Ref<Collider> selfRef(&self), otherRef(&other);
    // Collected before any call, since a callback may change the component lists being read.
    std::vector<Ref<Behaviour>> receivers;
    auto collect = [&](const GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components())
            if (auto* b = component->As<Behaviour>()) receivers.emplace_back(b);
    };
    collect(self.gameObject());
    // The test for another object keeps behaviours from getting the event twice when collider and
    // rigid body share one.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
        collect(body->gameObject());

    for (const Ref<Behaviour>& receiver : receivers) {
        if (!receiver || !selfRef || !otherRef) return;
        switch (event.type) {
            case ContactEventType::TriggerEnter: receiver->OnTriggerEnter(*otherRef); break;
            case ContactEventType::TriggerExit: receiver->OnTriggerExit(*otherRef); break;
            case ContactEventType::CollisionEnter: {
                Collision collision;
                collision.collider = otherRef.get();
                collision.rigidbody = otherRef->attachedRigidbody();
                collision.transform = &otherRef->transform();
                collision.gameObject = &otherRef->gameObject();
                collision.point = event.point;
                // The normal points towards the receiver. For a box (a) resting on a floor (b)
                // with normal (0, 1, 0) and impulse 5, the box gets impulse (0, 5, 0) and the
                // floor (0, -5, 0).
                collision.normal = selfIsA ? event.normal : -event.normal;
                collision.impulse = collision.normal * event.impulse;
                receiver->OnCollisionEnter(collision);
                break;
            }
        }
    }
}

} // namespace engine
