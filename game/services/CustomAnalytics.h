#pragma once
// The game's one way to the analytics service.

#include <string>

namespace game {

struct CustomAnalytics {
    /// Sends the event "level_started_" + name + "_" + detail (names are used as given, trailing
    /// blanks included) tagged with the current level slot, and writes the debug lines
    /// "level  " + name, "Analytics: level_started" + name + "_" + detail and
    /// "Analytics: logLevelStarted:" + name + ":" + detail. Without an analytics service only the
    /// lines are written.
    static void logLevelStarted(const std::string& name, const std::string& detail);
};

} // namespace game
