// Scenario steps and checks of scene objects: where they are, how far apart, and their animators.
//
//   {"move": {"object": "Level_01/Targets/Target_A", "to": [0, 0, 20]}}        a step (world position)
//   {"position": {"Player/FPSCamera": [0, 1.6, 0]}}                            within 0.001 per axis
//   {"position": {"Player": {"value": [0, 0, 0], "tolerance": 0.5}}}           within that distance
//   {"position": {"Player": {"min": [-1, 0, -1], "max": [1, 2, 1]}}}           inside the box
//   {"distance": {"between": ["Player", "Level_01/Targets/Target_A"], "max": 20}}   any numeric form
//   {"animator": {"Level_01/Targets/Target_A": {"Run": true, "Speed": {"min": 0.5}}}}

#include <cmath>

#include "app/NumberForm.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioTable.h"
#include "app/ScenarioVocabulary.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace app {
namespace {

/// Default tolerance of a position check, world units per axis.
constexpr double kPositionTolerance = 1e-3;
/// Default tolerance of a distance check, world units.
constexpr double kDistanceTolerance = 1e-3;

// Dumps the text as a JSON string, so quotes and backslashes inside a path or key arrive escaped
// in the message, and nothing is cut short as Show would do.
std::string Quote(std::string_view text) { return Json(std::string(text)).dump(); }

// Requires exactly three elements and passes each through NumberValue, which rejects non-numbers
// and non-finite values. All three share one label, so the message names the field but not the
// axis.
engine::Vec3 VectorValue(const Json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 3) throw ScenarioError(what + ": expected [x, y, z], got " + Show(value));
    return {static_cast<float>(NumberValue(value[0], what)), static_cast<float>(NumberValue(value[1], what)),
            static_cast<float>(NumberValue(value[2], what))};
}

// The components are floats widened to double by the JSON array, so a stored 1.6 prints as
// 1.600000023841858.
std::string ShowVector(const engine::Vec3& v) { return Show(Json::array({v.x, v.y, v.z})); }

// Inactive objects are found too. On a miss it returns null and fills `missing`; otherwise
// `missing` is left alone. Move throws that text as a failure, while the checks return it as their
// result.
engine::GameObject* Lookup(ScenarioContext& context, const std::string& path, std::string& missing) {
    engine::GameObject* object = context.world().FindIncludingInactive(path);
    if (!object) missing = NoObject(context, path);
    return object;
}

// ---- move -------------------------------------------------------------------------------------

void ValidateMove(const Json& step, const LoadCheck&) {
    const Json& move = ObjectValue(step.at("move"), "move");
    // Unknown keys are refused here, so a misspelt "to" is reported by name instead of only as a
    // missing key.
    for (const auto& [key, value] : move.items())
        if (key != "object" && key != "to") throw ScenarioError("move: unknown key " + Quote(key) + " (object, to)");
    if (!move.contains("object") || !move.contains("to")) throw ScenarioError("move: needs \"object\" and \"to\"");
    StringValue(move.at("object"), "move.object");
    // The vector is discarded; the call is made for the exception it throws on a bad value.
    VectorValue(move.at("to"), "move.to");
}

/// Puts an object at a world position now (colliders follow at the next physics step).
void Move(ScenarioContext& context, const Json& step) {
    const Json& move = step.at("move");
    std::string missing;
    engine::GameObject* object = Lookup(context, move.at("object").get<std::string>(), missing);
    // A ScenarioFailure, not a ScenarioError: the scenario is well formed but the run did not go
    // as expected, which RunScenario reports as exit code 1 instead of 2.
    if (!object) throw ScenarioFailure(missing);
    object->transform().SetPosition(VectorValue(move.at("to"), "move.to"));
}

// ---- position ---------------------------------------------------------------------------------

/// What a position check expects: a point within a distance, outside it ("not"), or a box.
struct PositionForm {
    // Parse guarantees that at least one of these is set, and those set must all hold. `tolerance`
    // applies to `value` and `notValue` only; the box corners are compared exactly, and leaving
    // one out leaves that side open.
    std::optional<engine::Vec3> value, notValue, min, max;
    // An object form without a "tolerance" key keeps this default, but uses it as a straight-line
    // distance.
    double tolerance = kPositionTolerance;
    bool perAxis = true;  // a plain [x, y, z]: each axis within the tolerance

    // Runs once when the scenario is validated and again at each evaluation, so a malformed form
    // is reported before any frame runs. A plain array returns early and keeps the per-axis
    // comparison.
    static PositionForm Parse(const Json& expected, const std::string& what) {
        PositionForm form;
        if (expected.is_array()) {
            form.value = VectorValue(expected, what);
            return form;
        }
        ObjectValue(expected, what);
        for (const auto& [key, item] : expected.items()) {
            if (key == "value") form.value = VectorValue(item, what + ".value");
            else if (key == "not") form.notValue = VectorValue(item, what + ".not");
            else if (key == "min") form.min = VectorValue(item, what + ".min");
            else if (key == "max") form.max = VectorValue(item, what + ".max");
            else if (key == "tolerance") form.tolerance = NumberValue(item, what + ".tolerance");
            else throw ScenarioError(what + ": unknown key " + Quote(key) + " (value, tolerance, min, max, not)");
        }
        // A tolerance alone, as in {"tolerance": 0.5}, or an empty object would constrain nothing
        // and hold everywhere, so both are errors.
        if (!form.value && !form.notValue && !form.min && !form.max)
            throw ScenarioError(what + ": expected [x, y, z] or an object of value, tolerance, min, max, not");
        // Zero is allowed and asks for an exact match. NumberValue has already excluded NaN, so
        // this comparison covers the bad values.
        if (form.tolerance < 0) throw ScenarioError(what + ".tolerance: expected a distance >= 0");
        // Switches to straight-line distance. With value [0, 0, 0] and tolerance 0.5, the point
        // (0.4, 0.4, 0) is about 0.566 away and fails, though each axis alone is within 0.5.
        form.perAxis = false;
        return form;
    }

    // Tests each part that is present and stops at the first that fails.
    bool Holds(const engine::Vec3& p) const {
        if (value) {
            const engine::Vec3 d = glm::abs(p - *value);
            if (perAxis ? (d.x > tolerance || d.y > tolerance || d.z > tolerance) : glm::length(p - *value) > tolerance) return false;
        }
        // The edge counts as too near: with tolerance 0.5, a point exactly 0.5 away fails, in line
        // with `value`, where that same point would pass.
        if (notValue && glm::length(p - *notValue) <= tolerance) return false;
        // Bounds are inclusive, and one axis out of range is enough to fail: with min [-1, 0, -1],
        // x = -1 passes and y = -0.1 does not.
        if (min && (p.x < min->x || p.y < min->y || p.z < min->z)) return false;
        if (max && (p.x > max->x || p.y > max->y || p.z > max->z)) return false;
        return true;
    }

    std::string Expected() const {
        std::string text;
        // Puts " and " before every part but the first, so min and max together read "at least
        // [...] and at most [...]".
        auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " and ") + part; };
        if (value) add(ShowVector(*value) + " within " + Show(tolerance));
        if (notValue) add("farther than " + Show(tolerance) + " from " + ShowVector(*notValue));
        if (min) add("at least " + ShowVector(*min));
        if (max) add("at most " + ShowVector(*max));
        return text;
    }
};

// The object path serves as the label in errors. Whether such an object exists is not tested,
// since no scene is open at this point.
void ValidatePosition(const Json& value, const LoadCheck&) {
    for (const auto& [path, expected] : ObjectValue(value, "position").items()) PositionForm::Parse(expected, path);
}

// Returns nothing when every listed object is where it should be, else the text for the first one
// that is missing or out of place.
std::optional<std::string> PositionCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : value.items()) {
        const PositionForm form = PositionForm::Parse(expected, path);
        std::string missing;
        const engine::GameObject* object = Lookup(context, path, missing);
        if (!object) return missing;
        const engine::Vec3 p = object->transform().position();
        if (!form.Holds(p)) return Quote(path) + " is at " + ShowVector(p) + ", expected " + form.Expected();
    }
    return std::nullopt;
}

// ---- distance ---------------------------------------------------------------------------------

/// The numeric form of a distance check: its keys but "between".
Json DistanceForm(const Json& value) {
    // Works on a copy because the check's JSON is const and must still hold "between" for the next
    // evaluation.
    Json form = value;
    form.erase("between");
    return form;
}

void ValidateDistance(const Json& value, const LoadCheck&) {
    ObjectValue(value, "distance");
    // The tests run in this order because at() throws a JSON library exception for an absent key,
    // which would replace the message below.
    if (!value.contains("between") || !value.at("between").is_array() || value.at("between").size() != 2)
        throw ScenarioError("distance: needs \"between\": [\"path\" or [x, y, z], \"path\" or [x, y, z]]");
    // The two ends may be of different kinds, such as a path and a fixed point. An array must be a
    // full vector; anything else must be a string.
    for (const Json& end : value.at("between"))
        if (end.is_array()) VectorValue(end, "distance.between");
        else StringValue(end, "distance.between");
    const Json form = DistanceForm(value);
    // Catches a check that gives only "between", which would measure a distance and compare it
    // with nothing.
    if (form.empty()) throw ScenarioError("distance: expected \"value\", \"min\", \"max\" or \"not\" beside \"between\"");
    NumberForm::Parse(form, "distance", kDistanceTolerance);
}

std::optional<std::string> DistanceCheck(ScenarioContext& context, const Json& value) {
    engine::Vec3 ends[2];
    std::string names[2];
    // Resolves each end to a world position and a display name. Fixed points are used as given;
    // paths are looked up afresh at every evaluation, so moving objects are measured where they
    // are now.
    for (int i = 0; i < 2; ++i) {
        const Json& end = value.at("between")[static_cast<std::size_t>(i)];
        if (end.is_array()) {
            ends[i] = VectorValue(end, "distance.between");
            names[i] = ShowVector(ends[i]);
            continue;
        }
        names[i] = end.get<std::string>();
        std::string missing;
        const engine::GameObject* object = Lookup(context, names[i], missing);
        if (!object) return missing;
        ends[i] = object->transform().position();
        // Quoted only after the lookup, which needs the raw path.
        names[i] = Quote(names[i]);
    }
    const NumberForm form = NumberForm::Parse(DistanceForm(value), "distance", kDistanceTolerance);
    // Straight-line distance over all three axes: (0, 0, 0) and (3, 4, 0) are 5 apart.
    const double distance = glm::length(ends[0] - ends[1]);
    if (form.Holds(distance)) return std::nullopt;
    return names[0] + " and " + names[1] + " are " + Show(distance) + " apart, expected " + form.Expected();
}

// ---- animator ---------------------------------------------------------------------------------

void ValidateAnimator(const Json& value, const LoadCheck&) {
    // Accepts a boolean or a numeric form for each parameter. Whether the parameter exists, and
    // which of the two it takes, depends on the object's controller and is settled in
    // AnimatorCheck.
    for (const auto& [path, parameters] : ObjectValue(value, "animator").items())
        for (const auto& [name, expected] : ObjectValue(parameters, path).items())
            if (!expected.is_boolean()) NumberForm::Parse(expected, path + "." + name, 1e-4);
}

// Lists the controller's parameters for the error about an unknown one, so a misspelling can be
// spotted from the message; "none" stands for an empty list.
std::string ParameterNames(const engine::AnimatorController& controller) {
    std::string names;
    for (const engine::AnimatorParameter& p : controller.parameters) names += (names.empty() ? "" : ", ") + p.name;
    return names.empty() ? "none" : names;
}

/// The animator on the object, else the first one below it (targets carry theirs on the model).
std::optional<std::string> AnimatorCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, parameters] : value.items()) {
        std::string missing;
        const engine::GameObject* object = Lookup(context, path, missing);
        if (!object) return missing;
        const engine::Animator* animator = object->GetComponentInChildren<engine::Animator>(true);
        // Both pointers are tested before the dereference below; an animator without a controller
        // has no parameters to compare.
        if (!animator || !animator->controller) return Quote(path) + " has no Animator with a controller";
        const engine::AnimatorController& controller = *animator->controller;
        for (const auto& [name, expected] : parameters.items()) {
            // A negative index means the name is unknown. The tests must precede the use of the
            // index, which is converted to an unsigned type to reach the parameter's type.
            const int index = controller.FindParameter(name);
            if (index < 0)
                return Quote(path) + "'s animator has no parameter " + Quote(name) + " (parameters: " + ParameterNames(controller) + ")";
            const engine::AnimatorParameterType type = controller.parameters[static_cast<std::size_t>(index)].type;
            // Triggers are read through GetBool as well, so a check writes true or false for them.
            const bool isBool = type == engine::AnimatorParameterType::Bool || type == engine::AnimatorParameterType::Trigger;
            if (isBool) {
                // A kind mismatch is returned as a failed check, since the parameter's type is
                // known only once the object is found.
                if (!expected.is_boolean()) return Quote(path) + " parameter " + Quote(name) + " is a bool or trigger, not a number";
                const bool seen = animator->GetBool(name);
                if (seen != expected.get<bool>()) return Quote(path) + " parameter " + Quote(name) + " is " + (seen ? "true" : "false");
                continue;
            }
            if (expected.is_boolean()) return Quote(path) + " parameter " + Quote(name) + " is a number, not a bool";
            const NumberForm form = NumberForm::Parse(expected, path + "." + name, 1e-4);
            // The declared type picks the getter, and both results become double so one form
            // serves both: {"min": 0.5} fails for a float of 0.4 and holds for an integer of 1.
            const double seen = type == engine::AnimatorParameterType::Int ? animator->GetInteger(name) : animator->GetFloat(name);
            if (!form.Holds(seen)) return Quote(path) + " parameter " + Quote(name) + " is " + Show(seen) + ", expected " + form.Expected();
        }
    }
    return std::nullopt;
}

} // namespace

// Pairs each run-time function with the validator that the loader calls first; the functions above
// count on that and reread the JSON without repeating the shape checks. The empty list gives
// "move" no sibling options, so ValidateStep refuses any other key beside it.
void RegisterObjectScenarioVocabulary() {
    ScenarioTable& table = ScenarioTable::Global();
    table.AddStep("move", {Move, {}, false, ValidateMove});
    table.AddCheck("position", PositionCheck, ValidatePosition);
    table.AddCheck("distance", DistanceCheck, ValidateDistance);
    table.AddCheck("animator", AnimatorCheck, ValidateAnimator);
}

} // namespace app
