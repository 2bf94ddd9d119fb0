#pragma once
// Runs a scenario file: a headless game on a simulated clock, driven and watched step by step.
// The file format is documented in the README ("Scenarios"); its vocabulary is ScenarioTable,
// and ScenarioLoader checks a whole file before it runs.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EventRecorder.h"
#include "app/FieldPath.h"
#include "app/GameHost.h"
#include "app/ScenarioTable.h"

namespace engine {
class WindowHost;
}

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
    /// Fields written to the events file every frame (FieldPath names, "time_scale",
    /// "physics_step"); unknown names are load errors.
    std::vector<std::string> trace;
    /// Draws every frame in a window (a display, Xvfb, or SDL_VIDEODRIVER=offscreen), so
    /// "screenshot" steps write pictures; when no window opens the run goes on headless.
    bool window = false;
};

struct ScenarioResult {
    /// 0 passed, 1 a step failed or timed out, 2 the scenario or the content is malformed.
    int exitCode = 0;
    /// Why it failed (names the file, the step and what was seen instead); empty when it passed.
    std::string message;
    /// Frames simulated.
    std::uint64_t frames = 0;
    /// Hash of the whole event stream, without wall-clock fields and traces (see EventRecorder).
    std::uint64_t eventHash = 0;
    /// Lines for the person running it (a screenshot skipped headless, a window that did not open).
    std::vector<std::string> notes;
    bool passed() const { return exitCode == 0; }
};

/// What steps and checks work with while a scenario runs.
class ScenarioContext {
public:
    /// `notes` (optional) receives the lines of Note.
    ScenarioContext(GameHost& host, EventRecorder& events, int framesPerSecond, std::vector<std::string>* notes = nullptr);
    ~ScenarioContext();

    GameHost& host() { return host_; }
    engine::World& world() { return host_.world(); }
    EventRecorder& events() { return events_; }
    int framesPerSecond() const { return fps_; }

    /// Runs one frame of the simulated clock (drawn when there is a window; traced when asked).
    /// Throws ScenarioFailure once the run reaches ScenarioLimits::kRunFrames.
    void Frame();
    /// Frames simulated so far, across restarts of the game.
    std::uint64_t totalFrames() const;
    /// Quits the game and starts it again on the same saved progress (GameHost::Restart), then
    /// opens `scene`; the recorder follows the new world, and a window is opened again for it.
    /// Throws ScenarioFailure for a scene the content does not have.
    void RestartGame(const std::string& scene);
    /// Frames that make up `seconds` of simulated real time (rounded up).
    std::uint64_t FramesFor(double seconds) const;
    /// Nothing when every check of `condition` holds, else what the first failing check saw.
    std::optional<std::string> Evaluate(const Json& condition);
    /// Runs steps in order; a failure names the step ("step 3.2 ..." with prefix "3.").
    void RunSteps(const Json& steps, const std::string& prefix = "");
    /// The prefix of the steps nested in the step running now ("3." while step 3 runs).
    const std::string& nestedPrefix() const { return nested_; }

    /// Fields written to the events file after every frame.
    void SetTrace(std::vector<std::string> names);
    /// The window frames are drawn in, or nullptr when headless.
    engine::WindowHost* window() { return window_.get(); }
    void SetWindow(std::unique_ptr<engine::WindowHost> window);
    /// A line for the person running the scenario (printed after the run).
    void Note(std::string line) {
        if (notes_) notes_->push_back(std::move(line));
    }

private:
    struct Traced {
        std::string name;
        std::optional<FieldPath> field;  ///< none: a clock value ("time_scale", "physics_step")
    };
    void WriteTrace();

    GameHost& host_;
    EventRecorder& events_;
    int fps_;
    std::vector<Traced> trace_;
    std::unique_ptr<engine::WindowHost> window_;
    std::vector<std::string>* notes_;
    std::string nested_;
    std::uint64_t framesBeforeRestart_ = 0;  // frames of the worlds before the last restart
};

/// Reads and runs a scenario file.
ScenarioResult RunScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options);
/// Runs a parsed scenario; `source` names it in messages.
ScenarioResult RunScenario(const Json& scenario, const std::string& source, const ScenarioOptions& options);

// ---- Value helpers for steps and checks (throw ScenarioError naming `what`) -----------------
/// A finite number.
double NumberValue(const Json& value, std::string_view what);
/// An integer that fits 64 bits.
std::int64_t IntegerValue(const Json& value, std::string_view what);
/// An integer in [min, max].
std::int64_t CountValue(const Json& value, std::string_view what, std::int64_t min, std::int64_t max);
/// Seconds of simulated time: 0 (or more than 0 when `positive`) up to ScenarioLimits::kStepSeconds.
double SecondsValue(const Json& value, std::string_view what, bool positive = false);
/// A value the key-value store can hold (a 32-bit integer).
int StoreValue(const Json& value, std::string_view what);
bool BoolValue(const Json& value, std::string_view what);
const std::string& StringValue(const Json& value, std::string_view what);
const Json& ObjectValue(const Json& value, std::string_view what);
/// "no object "X" in scene "Y"", for checks that look an object up and find none.
std::string NoObject(ScenarioContext& context, const std::string& path);
/// Short JSON text of a value for messages.
std::string Show(const Json& value);

} // namespace app
