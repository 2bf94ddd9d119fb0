/*
 * Runs a scenario from JSON to an exit code: 0 when it passes, 1 when the run fails an expectation
 * and 2 when the scenario or its setup is in error. RunScenario validates, builds the host,
 * applies store values and globals, opens the scene and lets ScenarioContext work through the
 * steps. Each step drives the game through the context, whose Frame advances the host, presents
 * the window and writes the trace. ScenarioFailure and ScenarioError stay distinct types all the
 * way up, because the exit code depends on which one arrives. The value readers here are shared by
 * validators and steps.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <limits>

#include "app/ScenarioLoader.h"
#include "app/ScenarioVocabulary.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/platform/WindowHost.h"
#include "engine/store/MemoryStore.h"
#include "game/GameContent.h"

namespace app {
namespace {

/// A failure or error from inside a step, labelled with it (nested steps keep their own label).
template <class E>
E Labelled(const E& e, const std::string& prefix, std::size_t index, const Json& step) {
    // A message from a nested step already starts with "step 3.2 ...", so step 3 passes it on
    // untouched. Returning the same type E keeps failures and errors apart.
    const std::string message = e.what();
    if (message.starts_with("step " + prefix + std::to_string(index + 1) + ".")) return e;
    return E(StepLabel(prefix, index, step) + ": " + message);
}

// The narrowing is harmless because validation has limited the value to 1..1000.
int FramesPerSecond(const Json& scenario) {
    return scenario.contains("fps") ? static_cast<int>(scenario.at("fps").get<std::int64_t>()) : 60;
}

} // namespace

// ---- Helpers ----------------------------------------------------------------------------------

std::string Show(const Json& value) {
    // Invalid UTF-8 is replaced instead of throwing, since this text mostly goes into error
    // messages and must not raise a second error.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Counts bytes: a text of 161 is cut to 157 plus three dots, which makes 160.
    if (text.size() > 160) text = text.substr(0, 157) + "...";
    return text;
}

double NumberValue(const Json& value, std::string_view what) {
    if (!value.is_number()) throw ScenarioError(std::string(what) + ": expected a number, got " + Show(value));
    const double number = value.get<double>();
    // Excluding NaN and infinity here lets callers use plain comparisons for their range checks.
    if (!std::isfinite(number)) throw ScenarioError(std::string(what) + ": expected a finite number, got " + Show(value));
    return number;
}

std::int64_t IntegerValue(const Json& value, std::string_view what) {
    // Goes by how the number was written: 3 is accepted, 3.0 is a floating-point value and is not.
    if (!value.is_number_integer()) throw ScenarioError(std::string(what) + ": expected an integer, got " + Show(value));
    // The library stores large positive integers as unsigned, and one above 9223372036854775807
    // would turn negative in the conversion below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw ScenarioError(std::string(what) + ": " + Show(value) + " is out of range");
    return value.get<std::int64_t>();
}

// Both limits are inclusive.
std::int64_t CountValue(const Json& value, std::string_view what, std::int64_t min, std::int64_t max) {
    const std::int64_t count = IntegerValue(value, what);
    if (count < min || count > max)
        throw ScenarioError(std::string(what) + ": expected " + std::to_string(min) + ".." + std::to_string(max) + ", got " +
                            std::to_string(count));
    return count;
}

double SecondsValue(const Json& value, std::string_view what, bool positive) {
    const double seconds = NumberValue(value, what);
    // `positive` decides whether zero is accepted. The upper limit further down is inclusive, so
    // exactly 3600 seconds passes.
    if (positive ? !(seconds > 0) : seconds < 0)
        throw ScenarioError(std::string(what) + ": expected seconds " + (positive ? "> 0" : ">= 0") + ", got " + Show(value));
    if (seconds > ScenarioLimits::kStepSeconds)
        throw ScenarioError(std::string(what) + ": " + Show(value) + " s is more than one step may run (" +
                            Show(ScenarioLimits::kStepSeconds) + " s)");
    return seconds;
}

// Holds the value to the range of int, so the later get<int>() that fills the store cannot change
// it.
int StoreValue(const Json& value, std::string_view what) {
    return static_cast<int>(CountValue(value, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool BoolValue(const Json& value, std::string_view what) {
    if (!value.is_boolean()) throw ScenarioError(std::string(what) + ": expected true or false, got " + Show(value));
    return value.get<bool>();
}

// The reference points into `value`, so the JSON must outlive its use.
const std::string& StringValue(const Json& value, std::string_view what) {
    if (!value.is_string()) throw ScenarioError(std::string(what) + ": expected a string, got " + Show(value));
    return value.get_ref<const std::string&>();
}

// Returns its argument, so a caller can test and iterate in one expression.
const Json& ObjectValue(const Json& value, std::string_view what) {
    if (!value.is_object()) throw ScenarioError(std::string(what) + ": expected an object, got " + Show(value));
    return value;
}

std::string NoObject(ScenarioContext& context, const std::string& path) {
    return "no object " + Json(path).dump() + " in scene " + Json(context.world().activeScene()).dump();
}

// ---- Context ----------------------------------------------------------------------------------

ScenarioContext::ScenarioContext(GameHost& host, EventRecorder& events, int framesPerSecond, std::vector<std::string>* notes)
    : host_(host), events_(events), fps_(framesPerSecond), notes_(notes) {}

// Defined where WindowHost is a complete type, as destroying the unique_ptr requires.
ScenarioContext::~ScenarioContext() = default;

void ScenarioContext::SetWindow(std::unique_ptr<engine::WindowHost> window) { window_ = std::move(window); }

void ScenarioContext::SetTrace(std::vector<std::string> names) {
    trace_.clear();
    for (std::string& name : names) {
        // These two names are engine timings with no field behind them, so they are stored without
        // a path. Any other name must parse as a field path, and a malformed one throws before the
        // scene opens.
        if (name == "time_scale" || name == "physics_step")
            trace_.push_back({std::move(name), std::nullopt});
        else
            trace_.push_back({name, FieldPath::Parse(name)});
    }
}

// Counts across restarts: 300 frames before a restart and 20 since give 320.
std::uint64_t ScenarioContext::totalFrames() const { return framesBeforeRestart_ + host_.world().time().frameCount(); }

void ScenarioContext::RestartGame(const std::string& scene) {
    // Tested before anything is torn down, so an unknown scene name leaves the current game in
    // place.
    if (!world().HasScene(scene)) throw ScenarioFailure("no scene named " + Json(scene).dump() + " in the content");
    // Must be read before the restart, while the old world's frame counter is still there.
    framesBeforeRestart_ = totalFrames();
    const bool windowed = window_ != nullptr;
    // The window and the recorder are both tied to the old world, so they let go before the host
    // restarts and are attached to the new one afterwards. `windowed` remembers that a window
    // existed.
    window_.reset();
    events_.StopListening();
    host_.Restart();
    events_.ListenTo(world());
    if (windowed) {
        auto window = engine::WindowHost::Create(world());
        if (window)
            window_ = std::move(window.value());
        else
            Note("no window after the restart (" + window.error() + "): running headless, screenshots are skipped");
    }
    // Comes last, so the recorder is already listening when the scene opens.
    host_.OpenScene(scene);
}

void ScenarioContext::Frame() {
    // Checked before simulating: with 2159999 frames done one more runs, and the next call fails.
    // Restarts do not reset the allowance.
    if (totalFrames() >= ScenarioLimits::kRunFrames)
        throw ScenarioFailure("the run reached " + std::to_string(ScenarioLimits::kRunFrames) +
                              " frames, the most one scenario may simulate");
    host_.Frame();
    if (window_) window_->context().Present();
    // Written after the host's frame, so the values are those the frame ended with.
    if (!trace_.empty()) WriteTrace();
}

void ScenarioContext::WriteTrace() {
    // An ordered object keeps the values in the order the trace names were given.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const Traced& t : trace_) {
        if (!t.field) {
            values[t.name] = t.name == "time_scale" ? world().time().timeScale() : world().time().physicsStep();
            continue;
        }
        // Only a ScenarioFailure becomes null; other exceptions end the run.
        try {
            values[t.name] = t.field->Get(world());
        } catch (const ScenarioFailure&) {
            values[t.name] = nullptr;  // not in this scene (yet)
        }
    }
    events_.Trace(values);
}

// Partial frames round up, so at least the requested time passes: 0.51 s at 60 fps is 30.6 and
// gives 31. Zero seconds gives zero frames.
std::uint64_t ScenarioContext::FramesFor(double seconds) const {
    // A hair under a whole frame counts as that frame: 0.5 s at 60 fps is 30 frames, not 31.
    return static_cast<std::uint64_t>(std::ceil(seconds * fps_ - 1e-9));
}

std::optional<std::string> ScenarioContext::Evaluate(const Json& condition) {
    // Every part must hold; the first that does not supplies the returned text, and no value means
    // success. The lookup is not tested for null because ValidateCondition has refused unknown
    // checks.
    for (const auto& [key, value] : condition.items())
        if (auto seen = ScenarioTable::Global().FindCheck(key)->evaluate(*this, value)) return seen;
    return std::nullopt;
}

void ScenarioContext::RunSteps(const Json& steps, const std::string& prefix) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Json& step = steps[i];
        // `nested_` holds the prefix for steps run inside the current one. The outer value is
        // saved and put back on success and in both handlers, so numbering stays right at every
        // level.
        const std::string outer = nested_;
        nested_ = prefix + std::to_string(i + 1) + ".";
        try {
            std::string name;
            StepTypeOf(step, name).run(*this, step);
            nested_ = outer;
        } catch (const ScenarioFailure& e) {
            // The two handlers do the same work but stay separate so that each rethrows its own
            // type.
            nested_ = outer;
            throw Labelled(e, prefix, i, step);
        } catch (const ScenarioError& e) {
            nested_ = outer;
            throw Labelled(e, prefix, i, step);
        }
    }
}

// ---- Running ----------------------------------------------------------------------------------

ScenarioResult RunScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options) {
    try {
        auto json = engine::SceneLoader::ReadJson(file);
        // An unreadable file is a setup error: code 2, with no frames and no hash.
        if (!json) return {2, json.error(), 0, 0, {}};
        return RunScenario(json.value(), file.string(), options);
    } catch (const std::exception& e) {
        return {2, file.string() + ": " + e.what(), 0, 0, {}};
    }
}

ScenarioResult RunScenario(const Json& scenario, const std::string& source, const ScenarioOptions& options) {
    // Both registrations come before validation, which looks up step and check names in the table.
    game::RegisterAllComponents();
    RegisterScenarioVocabulary();
    ScenarioResult result;
    std::string where;
    try {
        // The file's own shape first: a malformed scenario costs no content load.
        ValidateScenario(scenario, {});
        const int fps = FramesPerSecond(scenario);

        HostOptions hostOptions;
        hostOptions.contentDir = options.contentDir;
        hostOptions.frameSeconds = 1.0 / fps;
        hostOptions.analyticsFile = options.analyticsFile;
        hostOptions.echoLog = options.echoLog;
        // A seed from the options wins over the scenario's own. A negative scenario seed wraps
        // when made unsigned, so -1 becomes 18446744073709551615.
        if (options.seed)
            hostOptions.seed = options.seed;
        else if (scenario.contains("seed"))
            hostOptions.seed = static_cast<std::uint64_t>(scenario.at("seed").get<std::int64_t>());

        // Filled before the host takes ownership, so the game finds these values from its start.
        auto store = std::make_unique<engine::MemoryStore>();
        if (scenario.contains("store"))
            for (const auto& [key, value] : scenario.at("store").items()) store->SetInt(key, value.get<int>());
        GameHost host(hostOptions, std::move(store));
        // Then the values that name content (assets, templates), now that it is loaded.
        ValidateScenario(scenario, {&host.world()});

        if (scenario.contains("globals"))
            for (const auto& [key, value] : scenario.at("globals").items()) {
                where = "globals." + key;
                // Set before the scene opens, so its objects start under these values. `where`
                // names the key if the assignment fails.
                FieldPath::Parse(key).Set(host.world(), value);
            }

        // Declared after the host, and the context after both, so they are destroyed in reverse
        // and neither outlives what it refers to.
        EventRecorder events(host.world(), host.store(), host.analytics());
        if (!options.eventsFile.empty()) events.WriteTo(options.eventsFile);
        ScenarioContext context(host, events, fps, &result.notes);
        where = "trace";
        context.SetTrace(options.trace);
        if (options.window) {
            // Failing to open a window only adds a note; the steps still run.
            auto window = engine::WindowHost::Create(host.world());
            if (window)
                context.SetWindow(std::move(window.value()));
            else
                context.Note("no window (" + window.error() + "): running headless, screenshots are skipped");
        }
        where = "scene";
        host.OpenScene(scenario.at("scene").get<std::string>());
        where.clear();
        try {
            context.RunSteps(scenario.at("steps"));
        } catch (const ScenarioFailure& e) {
            // The frame count is added here because the context is out of scope in the outer
            // handlers. A ScenarioError passes by, leaving `frames` at its initial value.
            result.frames = context.totalFrames();
            throw ScenarioFailure(std::string(e.what()) + " (at frame " + std::to_string(result.frames) + ")");
        }
        result.frames = context.totalFrames();
        result.eventHash = events.hash();
        events.CloseFile();  // a run whose event stream or analytics were lost does not pass
        host.CheckWrites();
    } catch (const ScenarioFailure& e) {
        // `where` is empty while steps run, since their messages carry a step label; before that
        // it names the setup stage.
        result.exitCode = 1;
        result.message = source + ": " + (where.empty() ? "" : where + ": ") + e.what();
    } catch (const ScenarioError& e) {
        result.exitCode = 2;
        result.message = source + ": " + (where.empty() ? "" : where + ": ") + e.what();
    } catch (const std::exception& e) {
        result.exitCode = 2;
        result.message = source + ": " + e.what();
    }
    return result;
}

} // namespace app
