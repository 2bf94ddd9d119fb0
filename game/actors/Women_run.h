#pragma once
// A companion who runs with the character she follows: 0.2 s of game time after her leader's
// path follower comes on, she breaks into a run too (RunAction). One run is scheduled, not one
// per frame of the wait. A leader that is gone (destroyed, or inactive once killed) never sets
// her off; a stop through the engine::Mover seam ends her part for good.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Mover.h"

namespace game {

class Women_run : public engine::Behaviour, public engine::Mover {
public:
    /// The character she follows; may be unset or destroyed.
    engine::Ref<engine::GameObject> Enemy;

    /// Game seconds between her leader setting off and her run.
    static constexpr float kFollowDelay = 0.2f;

    static void Fields(engine::FieldSet<Women_run>& f) { f("Enemy", &Women_run::Enemy); }

    /// The run (the delayed call).
    void Running();
    void StopMoving() override;

protected:
    void Update() override;
};

} // namespace game
