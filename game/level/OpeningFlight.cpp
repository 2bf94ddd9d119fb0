/*
 * Two indices drive the placement: the slot picks the helicopter from the controller's list, while
 * mode and slot combined pick the post. It runs once, and a failed check leaves the helicopter as
 * it was.
 */
#include "game/level/OpeningFlight.h"

#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Game_Controller.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {

void OpeningFlight::Start() {
    const Game_Controller* controller = Game_Controller::instance.get();
    const int slot = GlobalScripts::CurrLevelIndex;
    const int level = GlobalScripts::CombinedLevelIndex(Services::store().GetInt("Mode", 0), slot);
    if (!controller || slot < 0 || slot >= GlobalScripts::kSlotsPerMode) return;
    const int k = GamePlay_UI_Handler::OpeningHelicopter(slot);
    // A missing entry is an authoring fault: the helicopter stays where it was put.
    if (k >= static_cast<int>(controller->helycopter.size()) || !controller->helycopter[k]) return;
    // The combined index was computed before the slot was checked, so it gets its own bounds test
    // against the list it reads.
    if (level < 0 || level >= static_cast<int>(posts.size()) || !posts[level]) return;
    engine::Transform& helicopter = controller->helycopter[k]->transform();
    helicopter.SetPosition(posts[level]->position());
    helicopter.SetRotation(posts[level]->rotation());
}

} // namespace game
