/*
 * Walks a parsed scenario and throws a ScenarioError at the first thing wrong, without running any
 * step. ValidateScenario checks the top-level values and hands the steps to ValidateSteps, which
 * recurses through ValidateStep for the body of each repeat. Steps and checks are looked up in the
 * global ScenarioTable, so the vocabulary must be registered beforehand, and their own validators
 * examine the values. Errors gain the step's label on the way out, once, at the innermost step.
 * The runner relies on this pass and looks up checks without testing for null.
 */
#include "app/ScenarioLoader.h"

#include <algorithm>

#include "app/FieldPath.h"
#include "app/ScenarioRunner.h"

namespace app {
namespace {

// Any other top-level key is an error, so a newly supported key must be added here too.
constexpr std::string_view kTopLevelKeys[] = {"description", "store", "globals", "seed", "fps", "scene", "steps"};

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
    return joined;
}

void ValidateCondition(const Json& condition, const LoadCheck& check) {
    // An empty condition is refused because Evaluate would find nothing to fail in it and report
    // that it holds.
    if (!condition.is_object() || condition.empty())
        throw ScenarioError("expected an object of checks such as {\"scene\": \"Game_Play\"}, got " + Show(condition));
    for (const auto& [key, value] : condition.items()) {
        const CheckType* type = ScenarioTable::Global().FindCheck(key);
        if (!type) throw ScenarioError("unknown check \"" + key + "\" (known checks: " + Join(ScenarioTable::Global().CheckNames()) + ")");
        if (type->validate) type->validate(value, check);
    }
}

void ValidateStep(const Json& step, const LoadCheck& check, const std::string& label, int depth) {
    if (!step.is_object()) throw ScenarioError("expected an object such as {\"wait\": 1}");
    std::string name;
    // Also fills `name` with the step's key, which the option and condition tests below depend on.
    const StepType& type = StepTypeOf(step, name);
    for (const auto& [key, value] : step.items())
        if (key != name && std::find(type.options.begin(), type.options.end(), key) == type.options.end())
            throw ScenarioError("\"" + name + "\" takes no option \"" + key + "\"");
    if (type.condition) ValidateCondition(step.at(name), check);
    if (type.validate) type.validate(step, check);
    if (name == "repeat") {
        // Top-level steps have depth 0, so eight nested repeats pass and the ninth, at depth 8,
        // fails as 9 > 8. This also bounds the recursion.
        if (depth + 1 > ScenarioLimits::kRepeatDepth)
            throw ScenarioError("repeat: nested more than " + std::to_string(ScenarioLimits::kRepeatDepth) + " deep");
        if (!step.contains("steps")) throw ScenarioError("repeat: needs \"steps\"");
        ValidateSteps(step.at("steps"), check, label, depth + 1);
    }
}

} // namespace

// Turns the zero-based index into a one-based number: prefix "3." and index 1 give "step 3.2"
// followed by the step's text.
std::string StepLabel(const std::string& prefix, std::size_t index, const Json& step) {
    return "step " + prefix + std::to_string(index + 1) + " " + Show(step);
}

const StepType& StepTypeOf(const Json& step, std::string& name) {
    const ScenarioTable& table = ScenarioTable::Global();
    const StepType* found = nullptr;
    // Goes on after a match, since a step naming two step types is ambiguous and must be refused
    // whatever the key order.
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

void ValidateSteps(const Json& steps, const LoadCheck& check, const std::string& prefix, int depth) {
    if (!steps.is_array()) throw ScenarioError("steps: expected an array of steps, got " + Show(steps));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Json& step = steps[i];
        try {
            // The label becomes the prefix of nested steps: the third top-level step passes "3.",
            // so its children are numbered 3.1, 3.2 and so on.
            ValidateStep(step, check, prefix + std::to_string(i + 1) + ".", depth);
        } catch (const ScenarioError& e) {
            // A nested step's message already starts with its own label.
            const std::string message = e.what();
            // The closing dot matters: "step 3.2 ..." is recognised as nested in step 3, while
            // "step 31." is not.
            if (message.starts_with("step " + prefix + std::to_string(i + 1) + ".")) throw;
            throw ScenarioError(StepLabel(prefix, i, step) + ": " + message);
        }
    }
}

// RunScenario calls this twice, first without a world to check the shape and then with one to
// check content names.
void ValidateScenario(const Json& scenario, const LoadCheck& check) {
    if (!scenario.is_object()) throw ScenarioError("expected a scenario object, got " + Show(scenario));
    for (const auto& [key, value] : scenario.items())
        if (std::find(std::begin(kTopLevelKeys), std::end(kTopLevelKeys), key) == std::end(kTopLevelKeys))
            throw ScenarioError("unknown key \"" + key + "\"");
    if (!scenario.contains("scene")) throw ScenarioError("missing \"scene\" (the scene to start in)");
    StringValue(scenario.at("scene"), "scene");
    if (scenario.contains("fps")) {
        const std::int64_t fps = IntegerValue(scenario.at("fps"), "fps");
        // The lower bound keeps the frame length 1/fps defined.
        if (fps < 1 || fps > 1000) throw ScenarioError("fps: expected 1..1000 frames per second, got " + std::to_string(fps));
    }
    if (scenario.contains("seed")) IntegerValue(scenario.at("seed"), "seed");
    if (scenario.contains("store"))
        for (const auto& [key, value] : ObjectValue(scenario.at("store"), "store").items()) StoreValue(value, "store." + key);
    if (scenario.contains("globals"))
        for (const auto& [key, value] : ObjectValue(scenario.at("globals"), "globals").items()) {
            const std::string& name = key;  // clang 14 lambdas cannot capture structured bindings
            // The lambda is called on the spot, so `field` can be const while a parse error still
            // gets the "globals" prefix.
            const FieldPath field = [&] {
                try {
                    return FieldPath::Parse(name);
                } catch (const ScenarioError& e) {
                    throw ScenarioError("globals: " + std::string(e.what()));
                }
            }();
            // Globals are written before the start scene opens, when a scene field would have no
            // object to live on.
            if (!field.isStatic()) throw ScenarioError("globals: " + key + " is a scene field (set it with a \"set\" step)");
            try {
                field.CheckValue(value, check.world);
            } catch (const ScenarioError& e) {
                throw ScenarioError("globals: " + std::string(e.what()));
            }
        }
    if (!scenario.contains("steps")) throw ScenarioError("missing \"steps\"");
    ValidateSteps(scenario.at("steps"), check);
}

} // namespace app
