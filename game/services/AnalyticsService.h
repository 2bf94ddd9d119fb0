#pragma once
// The analytics service: records named events. Every event is kept in memory (for tests and the
// scenario runner) and, with a file, appended to it as one JSON line:
//   {"event":"level_started_GP_Pause_3","level":3,"game_time":12.5,"wall_time":1767139200.25}

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AnalyticsEvent {
    std::string name;    ///< the full event name, e.g. "level_started_GP_Fail_3"
    int level = 0;       ///< the level slot being played when it was sent
    double gameTime = 0; ///< game seconds since the world started
    double wallTime = 0; ///< seconds since 1970-01-01 UTC
};

class AnalyticsService {
public:
    using Observer = std::function<void(const AnalyticsEvent&)>;
    using ErrorSink = std::function<void(std::string_view line)>;
    /// Name of the events file inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";

    /// Keeps events in memory only.
    AnalyticsService() = default;
    /// Also appends each event to `file` (created if absent, with its folder). Throws
    /// std::runtime_error naming the file when it cannot be opened for appending. When a line
    /// cannot be written (a full disk), `errors` hears it once, naming the file and the cause;
    /// events go on being kept in memory.
    explicit AnalyticsService(const std::filesystem::path& file, ErrorSink errors = {});

    /// Records one event now (its wall time is taken from the system clock).
    void Send(std::string name, int level, double gameTime);

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    /// Called after each event is recorded; an empty function removes it.
    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    /// The events file, empty when in memory only.
    const std::filesystem::path& file() const { return file_; }
    /// Why events did not all reach the file ("cannot write ...: No space left on device"); empty
    /// while they do.
    const std::string& writeError() const { return writeError_; }

    /// One event as its JSON line (without the newline).
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    std::filesystem::path file_;
    std::ofstream out_;
    std::vector<AnalyticsEvent> events_;
    Observer observer_;
    ErrorSink errors_;
    std::string writeError_;
};

} // namespace game
