/*
 * Derives the combined level index from the stored mode and current level, then moves the player
 * to that post; PlaceAtPost ignores a bad index.
 */
#include "game/level/GamePlay_Script.h"

#include "engine/store/KeyValueStore.h"
#include "game/level/Game_Controller.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"

namespace game {

void GamePlay_Script::Start() {
    tempLevel = GlobalScripts::CombinedLevelIndex(Services::store().GetInt("Mode", 0), GlobalScripts::CurrLevelIndex);
    PlaceAtPost(_player, PlayerPositions, tempLevel);
}

} // namespace game
