/*
 * Turns one level event into a single analytics send and three log lines, with both targets taken
 * from Services.
 */
#include "game/services/CustomAnalytics.h"

#include "engine/core/World.h"
#include "game/services/AnalyticsService.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"

namespace game {

void CustomAnalytics::logLevelStarted(const std::string& name, const std::string& detail) {
    engine::World& world = Services::world();
    world.log().Write("level  " + name);
    // Only the send is optional: Services::world() above has already ended the process if nothing
    // was installed.
    if (AnalyticsService* analytics = Services::analytics())
        analytics->Send("level_started_" + name + "_" + detail, GlobalScripts::CurrLevelIndex, world.time().gameTime());
    world.log().Write("Analytics: level_started" + name + "_" + detail);
    world.log().Write("Analytics: logLevelStarted:" + name + ":" + detail);
}

} // namespace game
