#pragma once
// A civilian who flees: in every frame after a target died it breaks into a run (RunAction),
// and half a second of game time after the player comes near (its trigger) as long as no
// civilian has been shot. A shot civilian stops it through the engine::Mover seam, for good:
// it switches itself off and drops a pending run, so an agent that Hit_Civilian holds still is
// never switched on again.

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Mover.h"

namespace game {

class Civilian_run_AI : public engine::Behaviour, public engine::Mover {
public:
    /// Game seconds between the player coming near and the run.
    static constexpr float kRunDelay = 0.5f;

    static void Fields(engine::FieldSet<Civilian_run_AI>&) {}

    /// The run (the delayed call of a trigger).
    void Running();
    void StopMoving() override;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Animator> _charactor;
};

} // namespace game
