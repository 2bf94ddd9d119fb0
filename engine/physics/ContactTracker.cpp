/*
 * Compares the touching pairs of this step with those of the last to raise enter and exit events.
 * Update reduces each manifold to one contact, puts its two sides in a fixed order, sorts and
 * merges the list, then walks it alongside previous_. That walk needs both lists sorted by Before
 * and free of duplicates; the final swap makes this step's list the next baseline. previous_ holds
 * raw body pointers, so Forget has to run before a tracked body is destroyed.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <limits>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

// std::less gives unrelated pointers a total order, which plain < does not promise. Events come
// out in this order, so their sequence follows addresses and may differ between runs.
bool ContactTracker::Before(const Contact& x, const Contact& y) {
    if (x.bodyA != y.bodyA) return std::less<>{}(x.bodyA, y.bodyA);
    if (x.partA != y.partA) return x.partA < y.partA;
    if (x.bodyB != y.bodyB) return std::less<>{}(x.bodyB, y.bodyB);
    return x.partB < y.partB;
}

bool ContactTracker::SamePair(const Contact& x, const Contact& y) {
    return x.bodyA == y.bodyA && x.partA == y.partA && x.bodyB == y.bodyB && x.partB == y.partB;
}

ContactEvent ContactTracker::EventOf(ContactEventType type, const Contact& c) {
    return {type, c.bodyA, c.partA, c.bodyB, c.partB, c.point, c.normal, c.impulse};
}

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        auto* a = static_cast<PhysicsBody*>(manifold->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (!a || !b) continue;
        const bool trigger = a->trigger() || b->trigger();

        // Deepest means the smallest signed distance: of 0.01 and -0.03 the second wins. The
        // impulse is the sum over the manifold's points.
        int deepest = 0;
        float impulse = 0;
        for (int p = 0; p < points; ++p) {
            impulse += manifold->getContactPoint(p).getAppliedImpulse();
            if (manifold->getContactPoint(p).getDistance() < manifold->getContactPoint(deepest).getDistance())
                deepest = p;
        }
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        // Trigger manifolds keep near misses too (within the contact margin): only overlaps count.
        if (trigger && point.getDistance() > 0) continue;

        Contact c{a,
                  a->PartFromChildIndex(point.m_index0),
                  b,
                  b->PartFromChildIndex(point.m_index1),
                  trigger,
                  point.getDistance(),
                  bullet::FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                  bullet::FromBt(point.m_normalWorldOnB),
                  trigger ? 0.0f : impulse};
        // The same pair may arrive either way round, so the side that sorts first becomes A;
        // otherwise it could look like a new pair next step. The normal flips to keep pointing
        // from B to A.
        if (Before(Contact{b, c.partB, a, c.partA, false, 0, {}, {}, 0}, c)) {
            std::swap(c.bodyA, c.bodyB);
            std::swap(c.partA, c.partB);
            c.normal = -c.normal;
        }
        current_.push_back(c);
    }

    // A compound pair has a manifold per touching child pair: merge those of the same parts.
    std::sort(current_.begin(), current_.end(), Before);
    // Compacts in place: impulses of 2 and 3 for one pair become 5, with point and normal from the
    // deeper contact.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (kept > 0 && SamePair(current_[kept - 1], current_[i])) {
            Contact& merged = current_[kept - 1];
            merged.impulse += current_[i].impulse;
            if (current_[i].depth < merged.depth) {
                merged.depth = current_[i].depth;
                merged.point = current_[i].point;
                merged.normal = current_[i].normal;
            }
        } else {
            current_[kept++] = current_[i];
        }
    }
    current_.resize(kept);

    // With previous {P, Q} and current {Q, R}, P gives an exit if it is a trigger pair, Q gives
    // nothing and R gives an enter.
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && Before(current_[i], previous_[j]))) {
            const Contact& c = current_[i++];
            events.push_back(EventOf(c.trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter, c));
        } else if (i == current_.size() || Before(previous_[j], current_[i])) {
            const Contact& c = previous_[j++];
            if (c.trigger) events.push_back(EventOf(ContactEventType::TriggerExit, c));
        } else {
            ++i;
            ++j;
        }
    }
    std::swap(current_, previous_);
}

// Erasing keeps previous_ sorted for the next walk. current_ needs no pass, since Update clears it
// before use.
void ContactTracker::Forget(const PhysicsBody& body) {
    std::erase_if(previous_, [&](const Contact& c) { return c.bodyA == &body || c.bodyB == &body; });
}

} // namespace engine
