#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"

namespace app {
namespace {

constexpr std::string_view kTopLevelKeys[] = {"description", "store", "globals", "seed", "fps", "scene", "steps"};

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
    return joined;
}

std::string StepLabel(std::size_t index, const Json& step) { return "step " + std::to_string(index + 1) + " " + Show(step); }

const StepType& StepTypeOf(const Json& step, std::string& name) {
    const ScenarioTable& table = ScenarioTable::Global();
    const StepType* found = nullptr;
    for (const auto& [key, value] : step.items()) {
        if (const StepType* type = table.FindStep(key)) {
            if (found) throw ScenarioError("has two step keys, \"" + name + "\" and \"" + key + "\"");
            found = type;
            name = key;
        }
    }
    if (!found) throw ScenarioError("names no step (known steps: " + Join(table.StepNames()) + ")");
    return *found;
}

void ValidateCondition(const Json& condition) {
    if (!condition.is_object() || condition.empty())
        throw ScenarioError("expected an object of checks such as {\"scene\": \"Game_Play\"}, got " + Show(condition));
    for (const auto& [key, value] : condition.items())
        if (!ScenarioTable::Global().FindCheck(key))
            throw ScenarioError("unknown check \"" + key + "\" (known checks: " + Join(ScenarioTable::Global().CheckNames()) + ")");
}

void ValidateSteps(const Json& steps) {
    if (!steps.is_array()) throw ScenarioError("steps: expected an array of steps, got " + Show(steps));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Json& step = steps[i];
        try {
            if (!step.is_object()) throw ScenarioError("expected an object such as {\"wait\": 1}");
            std::string name;
            const StepType& type = StepTypeOf(step, name);
            for (const auto& [key, value] : step.items())
                if (key != name && std::find(type.options.begin(), type.options.end(), key) == type.options.end())
                    throw ScenarioError("\"" + name + "\" takes no option \"" + key + "\"");
            if (type.condition) ValidateCondition(step.at(name));
        } catch (const ScenarioError& e) {
            throw ScenarioError(StepLabel(i, step) + ": " + e.what());
        }
    }
}

void ValidateTopLevel(const Json& scenario) {
    if (!scenario.is_object()) throw ScenarioError("expected a scenario object, got " + Show(scenario));
    for (const auto& [key, value] : scenario.items())
        if (std::find(std::begin(kTopLevelKeys), std::end(kTopLevelKeys), key) == std::end(kTopLevelKeys))
            throw ScenarioError("unknown key \"" + key + "\"");
    if (!scenario.contains("scene")) throw ScenarioError("missing \"scene\" (the scene to start in)");
    StringValue(scenario.at("scene"), "scene");
    if (!scenario.contains("steps")) throw ScenarioError("missing \"steps\"");
    ValidateSteps(scenario.at("steps"));
    if (scenario.contains("store"))
        for (const auto& [key, value] : ObjectValue(scenario.at("store"), "store").items())
            IntegerValue(value, "store." + key);
    if (scenario.contains("globals"))
        for (const auto& [key, value] : ObjectValue(scenario.at("globals"), "globals").items())
            if (!ScenarioTable::Global().FindGlobal(key))
                throw ScenarioError("globals: unknown field \"" + key + "\" (known: " + Join(ScenarioTable::Global().GlobalNames()) + ")");
}

int FramesPerSecond(const Json& scenario) {
    if (!scenario.contains("fps")) return 60;
    const std::int64_t fps = IntegerValue(scenario.at("fps"), "fps");
    if (fps < 1 || fps > 1000) throw ScenarioError("fps: expected 1..1000 frames per second, got " + std::to_string(fps));
    return static_cast<int>(fps);
}

} // namespace

// ---- Helpers ----------------------------------------------------------------------------------

std::string Show(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 160) text = text.substr(0, 157) + "...";
    return text;
}

double NumberValue(const Json& value, std::string_view what) {
    if (!value.is_number()) throw ScenarioError(std::string(what) + ": expected a number, got " + Show(value));
    return value.get<double>();
}

std::int64_t IntegerValue(const Json& value, std::string_view what) {
    if (!value.is_number_integer()) throw ScenarioError(std::string(what) + ": expected an integer, got " + Show(value));
    return value.get<std::int64_t>();
}

bool BoolValue(const Json& value, std::string_view what) {
    if (!value.is_boolean()) throw ScenarioError(std::string(what) + ": expected true or false, got " + Show(value));
    return value.get<bool>();
}

const std::string& StringValue(const Json& value, std::string_view what) {
    if (!value.is_string()) throw ScenarioError(std::string(what) + ": expected a string, got " + Show(value));
    return value.get_ref<const std::string&>();
}

const Json& ObjectValue(const Json& value, std::string_view what) {
    if (!value.is_object()) throw ScenarioError(std::string(what) + ": expected an object, got " + Show(value));
    return value;
}

std::string NoObject(ScenarioContext& context, const std::string& path) {
    return "no object " + Json(path).dump() + " in scene " + Json(context.world().activeScene()).dump();
}

// ---- Context ----------------------------------------------------------------------------------

std::uint64_t ScenarioContext::FramesFor(double seconds) const {
    // A hair under a whole frame counts as that frame: 0.5 s at 60 fps is 30 frames, not 31.
    return static_cast<std::uint64_t>(std::ceil(seconds * fps_ - 1e-9));
}

std::optional<std::string> ScenarioContext::Evaluate(const Json& condition) {
    for (const auto& [key, value] : condition.items())
        if (auto seen = (*ScenarioTable::Global().FindCheck(key))(*this, value)) return seen;
    return std::nullopt;
}

// ---- Running ----------------------------------------------------------------------------------

ScenarioResult RunScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options) {
    auto json = engine::SceneLoader::ReadJson(file);
    if (!json) return {2, json.error(), 0, 0};
    return RunScenario(json.value(), file.string(), options);
}

ScenarioResult RunScenario(const Json& scenario, const std::string& source, const ScenarioOptions& options) {
    RegisterScenarioVocabulary();
    ScenarioResult result;
    std::string where;
    try {
        ValidateTopLevel(scenario);
        const int fps = FramesPerSecond(scenario);

        HostOptions hostOptions;
        hostOptions.contentDir = options.contentDir;
        hostOptions.frameSeconds = 1.0 / fps;
        hostOptions.analyticsFile = options.analyticsFile;
        hostOptions.echoLog = options.echoLog;
        if (options.seed)
            hostOptions.seed = options.seed;
        else if (scenario.contains("seed"))
            hostOptions.seed = static_cast<std::uint64_t>(IntegerValue(scenario.at("seed"), "seed"));

        auto store = std::make_unique<engine::MemoryStore>();
        if (scenario.contains("store"))
            for (const auto& [key, value] : scenario.at("store").items()) store->SetInt(key, value.get<int>());
        GameHost host(hostOptions, std::move(store));
        if (scenario.contains("globals"))
            for (const auto& [key, value] : scenario.at("globals").items()) {
                where = "globals." + key;
                ScenarioTable::Global().FindGlobal(key)->set(value);
            }

        EventRecorder events(host.world(), host.store(), host.analytics());
        if (!options.eventsFile.empty()) events.WriteTo(options.eventsFile);
        ScenarioContext context(host, events, fps);
        where = "scene";
        host.OpenScene(scenario.at("scene").get<std::string>());

        const Json& steps = scenario.at("steps");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            where = StepLabel(i, steps[i]);
            std::string name;
            try {
                StepTypeOf(steps[i], name).run(context, steps[i]);
            } catch (const ScenarioFailure& e) {
                result.frames = host.world().time().frameCount();
                throw ScenarioFailure(std::string(e.what()) + " (at frame " + std::to_string(result.frames) + ")");
            }
        }
        result.frames = host.world().time().frameCount();
        result.eventHash = events.hash();
        events.CloseFile();  // a run whose event stream or analytics were lost does not pass
        host.CheckWrites();
    } catch (const ScenarioFailure& e) {
        result.exitCode = 1;
        result.message = source + ": " + where + ": " + e.what();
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
