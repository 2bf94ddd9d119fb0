#pragma once
// A button that opens this game's rating page in the store (through the advertising service).
// Needs a Button on its own object.

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace game {

class RateUS : public engine::Behaviour {
protected:
    void Start() override;

private:
    engine::Ref<engine::Button> RateUSButton;
};

} // namespace game
