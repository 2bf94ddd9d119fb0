#pragma once
// A guard on every animal: an animal whose AnimalAI is missing (it cannot move, flee or charge)
// is removed on its first frame without one, with the log line "Destroy ForceFully". An animal
// the level still counts as a target is taken off the count as it goes, so the level can still
// be won (and is, if it was the last).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class CheckAIWorking : public engine::Behaviour {
public:
    static void Fields(engine::FieldSet<CheckAIWorking>&) {}

protected:
    void Update() override;
};

} // namespace game
