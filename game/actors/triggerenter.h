#pragma once
// A stop line for a scripted car: when the car (or an object with one of `tags`) enters this
// trigger, the car's path follower and its spin (rotation1) switch off and it stops where it
// is. Nothing else stops it: untagged debris such as dead-body parts and shells passes
// through without effect.
//
// The car needs a collider that meets triggers (a kinematic Rigidbody or a CharacterController).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class triggerenter : public engine::Behaviour {
public:
    /// The vehicle to stop; it carries a WaypointMover and a rotation1.
    engine::Ref<engine::GameObject> car;
    /// Tags of other objects whose entry also stops it (none by default).
    std::vector<std::string> tags;

    static void Fields(engine::FieldSet<triggerenter>& f) { f("car", &triggerenter::car)("tags", &triggerenter::tags); }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
