/*
 * Decides each time the panel is enabled whether mode 2 can be chosen, so newly saved progress
 * counts on the next opening.
 */
#include "game/menu/ModeSelection.h"

#include "engine/store/KeyValueStore.h"
#include "game/services/Services.h"

namespace game {

void ModeSelection::OnEnable() {
    const bool open = Services::store().GetInt("Unlocked", 0) > kModeTwoGate;
    if (mode2Bt) mode2Bt->interactable = open;
    if (mode2Lock) mode2Lock->SetActive(!open);
}

void ModeSelection::ModeButtons(int n) { Services::store().SetInt("Mode", n); }

} // namespace game
