#pragma once
// A button that opens the store page of the maker's other games (through the advertising
// service). Needs a Button on its own object.

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace game {

class MoreGames : public engine::Behaviour {
protected:
    void Start() override;

private:
    engine::Ref<engine::Button> MoreAppsButton;
};

} // namespace game
