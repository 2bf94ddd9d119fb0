#pragma once
// Steers the object's NavMeshAgent to a goal: while both are enabled it keeps the agent's
// destination on the goal's position (planning again when the goal moves). The walk itself is
// the agent's; disable the agent to halt it. Runners use it to make for their escape point.
//
//   {"type": "WalkToGoal", "goal": "/Level_01/Targets/EscapePoint"}

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Mover.h"

namespace engine {

class WalkToGoal : public Behaviour, public Mover {
public:
    /// Where it walks to.
    Ref<Transform> goal;
    /// The goal moving this far (metres) plans a new path.
    float replanDistance = 0.5f;

    static void Fields(FieldSet<WalkToGoal>& f) {
        f("goal", &WalkToGoal::goal)("replanDistance", &WalkToGoal::replanDistance);
    }

    /// The agent stands at the goal (within its stopping distance).
    bool arrived() const;
    /// Disables itself (the agent keeps what it was doing: stop it too to halt the walk).
    void StopMoving() override { SetEnabled(false); }

protected:
    void OnEnable() override { steering_ = false; }
    void Update() override;

private:
    Vec3 sentGoal_{0};
    bool steering_ = false;
    bool reportedNoAgent_ = false;
};

} // namespace engine
