#pragma once
// Runs a scenario file: a headless game on a simulated clock, driven and watched step by step.
// The file format is documented in the README ("Scenarios"); its vocabulary is ScenarioTable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/EventRecorder.h"
#include "app/GameHost.h"
#include "app/ScenarioTable.h"

namespace app {

struct ScenarioOptions {
    /// The content folder (scenes/, templates/).
    std::filesystem::path contentDir;
    /// Where the event stream is written as JSON lines; empty writes none.
    std::filesystem::path eventsFile;
    /// Where analytics events are appended; empty keeps them in memory.
    std::filesystem::path analyticsFile;
    /// Replaces the scenario's own "seed".
    std::optional<std::uint64_t> seed;
    /// Copies the debug log to stderr.
    bool echoLog = false;
};

struct ScenarioResult {
    /// 0 passed, 1 a step failed or timed out, 2 the scenario or the content is malformed.
    int exitCode = 0;
    /// Why it failed (names the file, the step and what was seen instead); empty when it passed.
    std::string message;
    /// Frames simulated.
    std::uint64_t frames = 0;
    /// Hash of the whole event stream, without wall-clock fields (see EventRecorder).
    std::uint64_t eventHash = 0;
    bool passed() const { return exitCode == 0; }
};

/// What steps and checks work with while a scenario runs.
class ScenarioContext {
public:
    ScenarioContext(GameHost& host, EventRecorder& events, int framesPerSecond)
        : host_(host), events_(events), fps_(framesPerSecond) {}

    GameHost& host() { return host_; }
    engine::World& world() { return host_.world(); }
    EventRecorder& events() { return events_; }
    int framesPerSecond() const { return fps_; }

    /// Runs one frame of the simulated clock.
    void Frame() { host_.Frame(); }
    /// Frames that make up `seconds` of simulated real time (rounded up).
    std::uint64_t FramesFor(double seconds) const;
    /// Nothing when every check of `condition` holds, else what the first failing check saw.
    std::optional<std::string> Evaluate(const Json& condition);

private:
    GameHost& host_;
    EventRecorder& events_;
    int fps_;
};

/// Reads and runs a scenario file.
ScenarioResult RunScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options);
/// Runs a parsed scenario; `source` names it in messages.
ScenarioResult RunScenario(const Json& scenario, const std::string& source, const ScenarioOptions& options);

// ---- Value helpers for steps and checks (throw ScenarioError naming `what`) -----------------
double NumberValue(const Json& value, std::string_view what);
std::int64_t IntegerValue(const Json& value, std::string_view what);
bool BoolValue(const Json& value, std::string_view what);
const std::string& StringValue(const Json& value, std::string_view what);
const Json& ObjectValue(const Json& value, std::string_view what);
/// "no object "X" in scene "Y"", for checks that look an object up and find none.
std::string NoObject(ScenarioContext& context, const std::string& path);
/// Short JSON text of a value for messages.
std::string Show(const Json& value);

} // namespace app
