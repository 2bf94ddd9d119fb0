#pragma once
// The physics module in the World's frame loop. It keeps a PhysicsWorld in step with the scene:
// colliders, rigid bodies and character controllers join it while they are enabled and active.
//
// Each physics step (World::Tick step 4, after the behaviours' FixedUpdate):
//   1. colliders whose transforms moved since the last step are moved there (static, kinematic,
//      and dynamic ones that code teleported); a changed scale or layer rebuilds the collider
//   2. one Bullet step of the engine's physics step length
//   3. dynamic rigid bodies write their poses back to their transforms
//   4. contact events of the step go to the behaviours of both objects (and of the rigid body's
//      object when a collider belongs to a rigid body on another object): OnTriggerEnter,
//      OnTriggerExit, OnCollisionEnter. A callback may remove or deactivate any object: later
//      events of removed colliders are dropped.
// Behaviours get the events whether or not they are enabled, as long as their object is active.
// Ray casts and moves between steps see colliders where the last step (or Move) left them.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class CharacterController;
class Collider;
class ComponentRegistry;
class Rigidbody;

class PhysicsSystem final : public WorldSystem, private PoseWatcher {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    /// The world's physics system (installed by the host: engine::InstallModules); throws naming
    /// the module if it is not installed.
    static PhysicsSystem& Of(World& world);

    PhysicsWorld& physics() { return physics_; }
    const PhysicsWorld& physics() const { return physics_; }

    void OnPhysicsStep(float stepSeconds) override;
    /// Step 1 above: moves the colliders of moved transforms.
    void SyncTransforms();

    /// The collider a body part stands for.
    static Collider* ColliderOf(const PhysicsBody& body, std::size_t part);

    // Called by the components.
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Refresh(Collider& collider);
    void Attach(Rigidbody& rigidbody);
    void Detach(Rigidbody& rigidbody);
    void Refresh(Rigidbody& rigidbody);
    CharacterMove Move(CharacterController& controller, const Vec3& displacement);

private:
    struct Entry;
    struct PendingEvent;

    Entry& AddEntry(BodyDesc desc, Transform& reference, Rigidbody* rigidbody);
    void RemoveEntry(Entry& entry);
    static Entry& EntryOf(const PhysicsBody& body);
    void Place(Collider& collider);
    void BuildOwn(Collider& collider, bool followsRigidbody);
    void BuildRigidbody(Rigidbody& rigidbody);
    void RemoveOwn(Collider& collider);
    /// Moves the entry's body to its transform; false when a rebuild is needed instead.
    bool SyncEntry(Entry& entry);
    void WriteBack();
    void Deliver();
    void DeliverTo(Collider& self, Collider& other, const PendingEvent& event, bool selfIsA);

    World& world_;
    PhysicsWorld physics_;
    // PoseWatcher: the transforms of the entries log their changes here.
    void PoseChanged(Transform& transform) override;
    void WatchEnded(Transform& transform) override;

    std::vector<std::unique_ptr<Entry>> entries_;
    /// The entries of each transform that has any (usually one), and whether it waits in moved_.
    /// A transform keeps its slot number (Transform::poseWatchSlot); a free slot has no transform.
    struct Watched {
        Transform* transform = nullptr;
        std::vector<Entry*> entries;
        bool queued = false;
    };
    /// The record of `transform`, or nullptr when this system does not watch it.
    Watched* WatchedOf(const Transform& transform);
    std::uint32_t Watch(Transform& transform);
    void Unwatch(std::uint32_t slot);
    std::vector<Watched> watched_;
    std::vector<std::uint32_t> freeSlots_;
    /// Slots of the transforms changed since the last sync (each once), and the list being synced.
    std::vector<std::uint32_t> moved_;
    std::vector<std::uint32_t> syncing_;
    std::vector<PendingEvent> pending_;
    std::vector<Ref<Collider>> staleColliders_;
    std::vector<Ref<Rigidbody>> staleRigidbodies_;
    // Scratch list of a character move (kept for its memory).
    std::vector<const PhysicsBody*> own_;
};

namespace physics {
/// Registers "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody"
/// and "CharacterController" for scene files.
void RegisterComponents(ComponentRegistry& registry);
} // namespace physics

} // namespace engine
