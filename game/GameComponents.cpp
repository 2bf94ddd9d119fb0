#include "game/GameComponents.h"

#include "game/level/Components.h"
#include "game/services/Components.h"
#include "game/ui/Components.h"

namespace game {

void RegisterGameComponents() {
    RegisterServicesComponents();
    RegisterLevelComponents();
    RegisterUiComponents();
}

} // namespace game
