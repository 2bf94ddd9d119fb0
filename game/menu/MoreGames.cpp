/*
 * Ties the Button on the same object to the advertising facade at start; without one, it logs the
 * object's path and stops.
 */
#include "game/menu/MoreGames.h"

#include "engine/core/World.h"
#include "game/services/Advertising.h"

namespace game {

void MoreGames::Start() {
    MoreAppsButton = gameObject().GetComponent<engine::Button>();
    if (!MoreAppsButton) {
        world().log().Write(engine::PathOf(gameObject()) + ": MoreGames needs a Button on its object");
        return;
    }
    MoreAppsButton->onClick.AddListener([] { Advertising::OpenMoreGamesPage(); });
}

} // namespace game
