/*
 * Start hooks one listener onto the button; each tap then reads the level detail afresh.
 */
#include "game/ui/PanelButtonReports.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/services/CustomAnalytics.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {

void PanelButtonReport::Start() {
    RateUSButton = gameObject().GetComponent<engine::Button>();
    if (!RateUSButton) {
        world().log().Write(engine::PathOf(gameObject()) + ": " + eventName_ + " report needs a Button on its object");
        return;
    }
    // Copying the pointer keeps the listener independent of this behaviour; the event names are
    // constants that live as long as the program.
    const char* event = eventName_;
    RateUSButton->onClick.AddListener([event] { CustomAnalytics::logLevelStarted(event, GamePlay_UI_Handler::LevelDetail()); });
}

} // namespace game
