#pragma once
// A target that bolts once the player is near: when the player enters its trigger it breaks
// into a run (RunAction) and the rifle leaves the scope view; when it leaves a volume tagged
// "Fail" along its escape path while the level is in play, the level fails with "Target Got
// away…".
//
// Its object needs colliders that meet triggers: a trigger volume (its notice range; keep it on
// layer 2 so shots pass through) and a CharacterController, with its nav agent and path
// follower switched off until it runs.

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class Charactor_Run_AI : public engine::Behaviour {
public:
    /// The failure reason of an escape.
    static constexpr const char* kEscapeText = "Target Got away…";

    static void Fields(engine::FieldSet<Charactor_Run_AI>&) {}

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<engine::Animator> _charactor;
};

} // namespace game
