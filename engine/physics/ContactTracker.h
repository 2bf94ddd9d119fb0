#pragma once
// Turns Bullet's contact manifolds into contact events. After each step it collects the pairs in
// contact (triggers: shapes that really overlap, distance <= 0; colliding pairs: any contact
// point the narrowphase keeps) and diffs them against the previous step's set: new pairs give
// enter events, vanished trigger pairs give exit events.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class btDispatcher;

namespace engine {

class PhysicsBody;

enum class ContactEventType : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

/// A contact that began or ended in the last step, between part `partA` of `bodyA` and part
/// `partB` of `bodyB`.
struct ContactEvent {
    ContactEventType type;
    PhysicsBody* bodyA;
    std::size_t partA;
    PhysicsBody* bodyB;
    std::size_t partB;
    Vec3 point;          ///< world point of the deepest contact
    Vec3 normal;         ///< unit contact normal, pointing from B towards A
    float impulse;       ///< N·s the solver applied between the pair in the step (0 for triggers)
};

class ContactTracker {
public:
    /// Reads the manifolds of the step just taken and appends its events to `events`.
    void Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events);
    /// Forgets every contact of `body` without events: it left the world.
    void Forget(const PhysicsBody& body);
    /// Pairs in contact after the last step.
    std::size_t contactCount() const { return previous_.size(); }

private:
    struct Contact {
        PhysicsBody* bodyA;
        std::size_t partA;
        PhysicsBody* bodyB;
        std::size_t partB;
        bool trigger;
        float depth;
        Vec3 point;
        Vec3 normal;
        float impulse;
    };
    static bool Before(const Contact& x, const Contact& y);
    static bool SamePair(const Contact& x, const Contact& y);
    static ContactEvent EventOf(ContactEventType type, const Contact& c);

    std::vector<Contact> current_;
    std::vector<Contact> previous_;
};

} // namespace engine
