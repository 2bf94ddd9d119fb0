/*
 * Gives scenarios a step that sets fields and checks that compare fields with expected values.
 * Each entry registered at the end pairs a run function with a validator: the validator refuses
 * unknown names and badly shaped values up front, and the run function parses the names again and
 * acts on the context's world. Mismatch does the comparing for the field, flag and global checks;
 * nullopt means the value fits, and a string, possibly empty, is the text to append to the failure
 * message.
 */
#include "app/FieldSteps.h"

#include <cmath>

#include "app/FieldPath.h"
#include "app/NumberForm.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioTable.h"
#include "app/ScenarioVocabulary.h"
#include "engine/core/World.h"

namespace app {
namespace {

/// Numbers within a relative 1e-4 (floats go through JSON as doubles), arrays and objects item by item.
bool Same(const Json& a, const Json& b) {
    // The tolerance follows b, the expected side, and never drops below 1e-4: an expected 5000
    // allows 0.5 either way, an expected 0.01 allows 0.0001.
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) <= 1e-4 * std::max(1.0, std::fabs(b.get<double>()));
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // With equal sizes, finding each key of b in a proves that the key sets are the same.
        for (const auto& [key, item] : b.items())
            if (!a.contains(key) || !Same(a.at(key), item)) return false;
        return true;
    }
    return a == b;
}

FieldPath ParsePath(const std::string& text, const char* check) {
    try {
        return FieldPath::Parse(text);
    } catch (const ScenarioError& e) {
        throw ScenarioError(std::string(check) + ": " + e.what());
    }
}

// ---- set --------------------------------------------------------------------------------------

void ValidateSet(const Json& step, const LoadCheck& check) {
    const Json& fields = ObjectValue(step.at("set"), "set");
    if (fields.empty()) throw ScenarioError("set: expected at least one field");
    for (const auto& [name, value] : fields.items()) ParsePath(name, "set").CheckValue(value, check.world);
}

void Set(ScenarioContext& context, const Json& step) {
    // Fields are set one by one with no rollback: when one throws, those before it keep their new
    // values.
    for (const auto& [name, value] : step.at("set").items()) FieldPath::Parse(name).Set(context.world(), value);
}

// ---- checks -----------------------------------------------------------------------------------

Validator FieldsValidator(const char* check, bool staticsOnly) {
    // check is captured as a bare pointer, so the text must live as long as the validator; the
    // string literals passed at registration do.
    return [check, staticsOnly](const Json& value, const LoadCheck&) {
        for (const auto& [name, expected] : ObjectValue(value, check).items()) {
            const FieldPath path = ParsePath(name, check);
            if (staticsOnly && !path.isStatic())
                throw ScenarioError(std::string(check) + ": " + name + " is a scene field (check it with \"field\")");
            Mismatch(Json(), expected, name);  // throws on a malformed form
        }
    };
}

Check FieldsCheck(const char* check) {
    return [check](ScenarioContext& context, const Json& value) -> std::optional<std::string> {
        for (const auto& [name, expected] : ObjectValue(value, check).items()) {
            const Json seen = FieldPath::Parse(name).Get(context.world());
            // Stops at the first mismatch, so one failure message names one field.
            if (auto wanted = Mismatch(seen, expected, name)) return name + " is " + Show(seen) + *wanted;
        }
        return std::nullopt;
    };
}

/// "Object/Path:Type" of a component.
FieldPath EnabledPath(const std::string& name) {
    if (name.find(':') == std::string::npos)
        throw ScenarioError("enabled: expected \"Object/Path:Type\", got \"" + name + "\"");
    // "Player/FPSCamera:Camera" becomes "Player/FPSCamera:Camera.enabled". A name that already has
    // a field, such as "Player:Gun.hp", turns into a lookup of a field called "hp.enabled".
    return ParsePath(name + ".enabled", "enabled");
}

void ValidateEnabled(const Json& value, const LoadCheck&) {
    for (const auto& [name, expected] : ObjectValue(value, "enabled").items()) {
        EnabledPath(name);
        BoolValue(expected, name);
    }
}

std::optional<std::string> EnabledCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [name, expected] : value.items()) {
        const bool enabled = EnabledPath(name).Get(context.world()).get<bool>();
        // get<bool> throws on a non-boolean, so the expected values must have passed
        // ValidateEnabled first.
        if (enabled != expected.get<bool>()) return "\"" + name + "\" is " + (enabled ? "enabled" : "disabled");
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Mismatch(const Json& seen, const Json& expected, const std::string& what) {
    // {"not": 5} is handled here as a number form, while {"not": "text"} is left to the next
    // branch, which compares any JSON value.
    if (NumberForm::IsForm(expected) && !(expected.size() == 1 && expected.contains("not") && !expected.at("not").is_number())) {
        // The default tolerance scales with the value; a "value" that is not a number is refused by Parse.
        const auto value = expected.find("value");
        // {"value": 5000} gives a default tolerance of 0.5; a form without "value" gets 1e-4.
        const double reference = value != expected.end() && value->is_number() ? value->get<double>() : 0.0;
        const NumberForm form = NumberForm::Parse(expected, what, 1e-4 * std::max(1.0, std::fabs(reference)));
        if (seen.is_number() && form.Holds(seen.get<double>())) return std::nullopt;
        return ", expected " + form.Expected();
    }
    if (expected.is_object() && expected.size() == 1 && expected.contains("not")) {
        if (!Same(seen, expected.at("not"))) return std::nullopt;
        return ", expected anything but " + Show(expected.at("not"));
    }
    if (expected.is_number()) {
        // An infinite expected value would make the tolerance in Same infinite too, and any finite
        // number would then pass.
        if (!std::isfinite(expected.get<double>())) throw ScenarioError(what + ": expected a finite number, got " + Show(expected));
        if (seen.is_number() && Same(seen, expected)) return std::nullopt;
        return std::string();
    }
    if (Same(seen, expected)) return std::nullopt;
    return std::string();
}

void RegisterFieldScenarioVocabulary() {
    ScenarioTable& table = ScenarioTable::Global();
    table.AddStep("set", {Set, {}, false, ValidateSet});
    // "field" takes statics and scene fields; "flag" and "global" run the same code limited to
    // statics and differ only in the name their messages show.
    table.AddCheck("field", FieldsCheck("field"), FieldsValidator("field", false));
    table.AddCheck("flag", FieldsCheck("flag"), FieldsValidator("flag", true));
    table.AddCheck("global", FieldsCheck("global"), FieldsValidator("global", true));
    table.AddCheck("enabled", EnabledCheck, ValidateEnabled);
}

} // namespace app
