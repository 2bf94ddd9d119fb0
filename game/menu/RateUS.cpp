/*
 * Looks up its object's Button once at start and routes clicks to the rating page, or logs the
 * path when none exists.
 */
#include "game/menu/RateUS.h"

#include "engine/core/World.h"
#include "game/services/Advertising.h"

namespace game {

void RateUS::Start() {
    RateUSButton = gameObject().GetComponent<engine::Button>();
    if (!RateUSButton) {
        world().log().Write(engine::PathOf(gameObject()) + ": RateUS needs a Button on its object");
        return;
    }
    RateUSButton->onClick.AddListener([] { Advertising::OpenRatePage(); });
}

} // namespace game
