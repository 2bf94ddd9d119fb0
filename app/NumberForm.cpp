/*
 * Reads a scenario's expectation of a number, either a plain number or an object of limits, and
 * tests seen values against it. Parse turns the JSON into a form and throws ScenarioError on
 * contradictory or unknown keys; Holds then applies whichever limits are set, all of which must
 * pass, and Expected words them for messages.
 */
#include "app/NumberForm.h"

#include <algorithm>
#include <cmath>

#include "app/ScenarioRunner.h"

namespace app {
namespace {
// IsForm and Parse both check against this list; a new key also needs reading in Parse, testing in
// Holds and a place in Parse's error text.
constexpr std::string_view kKeys[] = {"value", "tolerance", "min", "max", "not"};

std::string Number(double v) { return Show(Json(v)); }
} // namespace

// Looks at key names only: an object holding just "tolerance" passes here, though Parse rejects
// it. An empty object or one foreign key gives false.
bool NumberForm::IsForm(const Json& value) {
    if (!value.is_object() || value.empty()) return false;
    for (const auto& [key, item] : value.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) return false;
    return true;
}

NumberForm NumberForm::Parse(const Json& value, std::string_view what, double tolerance, bool relative) {
    const std::string name(what);
    NumberForm form;
    if (!value.is_object()) {
        form.value_ = NumberValue(value, what);
        // A relative tolerance of 0.01 on 200 allows 2 either way. The added 1e-12 keeps a little
        // room for rounding when the value is 0.
        form.tolerance_ = relative ? std::fabs(*form.value_) * tolerance + 1e-12 : tolerance;
        return form;
    }
    for (const auto& [key, item] : value.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            throw ScenarioError(name + ": unknown key \"" + key + "\" (a number, or an object of value, tolerance, min, max, not)");
    if (value.contains("value")) form.value_ = NumberValue(value.at("value"), name + ".value");
    if (value.contains("min")) form.min_ = NumberValue(value.at("min"), name + ".min");
    if (value.contains("max")) form.max_ = NumberValue(value.at("max"), name + ".max");
    if (value.contains("not")) form.not_ = NumberValue(value.at("not"), name + ".not");
    if (!form.value_ && !form.min_ && !form.max_ && !form.not_)
        throw ScenarioError(name + ": expected \"value\", \"min\", \"max\" or \"not\", got " + Show(value));
    if (form.value_ && (form.min_ || form.max_))
        throw ScenarioError(name + ": \"value\" and \"min\"/\"max\" exclude each other");
    // Equal limits are allowed and accept just that one number.
    if (form.min_ && form.max_ && *form.min_ > *form.max_)
        throw ScenarioError(name + ": \"min\" " + Number(*form.min_) + " is above \"max\" " + Number(*form.max_));
    if (value.contains("tolerance")) {
        if (!form.value_ && !form.not_) throw ScenarioError(name + ": \"tolerance\" needs \"value\" or \"not\"");
        // A tolerance written in the form is taken as an absolute distance, even when `relative`
        // is set.
        form.tolerance_ = NumberValue(value.at("tolerance"), name + ".tolerance");
        if (form.tolerance_ < 0) throw ScenarioError(name + ".tolerance: expected a number >= 0, got " + Number(form.tolerance_));
        form.toleranceGiven_ = true;
    } else {
        // "value" comes before "not" as the base of a relative tolerance. With only "min" or "max"
        // the base is 0, and Holds never uses the result.
        const double reference = form.value_ ? *form.value_ : form.not_ ? *form.not_ : 0;
        form.tolerance_ = relative ? std::fabs(reference) * tolerance + 1e-12 : tolerance;
    }
    return form;
}

bool NumberForm::Holds(double seen) const {
    // Comparisons with NaN are false, so without this line NaN would slip past the "min", "max"
    // and "not" tests.
    if (std::isnan(seen)) return false;
    if (value_ && !(std::fabs(seen - *value_) <= tolerance_)) return false;
    if (min_ && seen < *min_) return false;
    if (max_ && seen > *max_) return false;
    // "not" shares the tolerance with "value": value 10, not 11 and tolerance 2 accept from 8 up
    // to, but not including, 9.
    if (not_ && std::fabs(seen - *not_) <= tolerance_) return false;
    return true;
}

std::string NumberForm::Expected() const {
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " and ") + part; };
    // The tolerance is shown only when the form gave one, and only beside "value"; a default
    // tolerance or one used by "not" stays out of the text.
    if (value_) add(Number(*value_) + (toleranceGiven_ ? " within " + Number(tolerance_) : ""));
    if (min_) add("at least " + Number(*min_));
    if (max_) add("at most " + Number(*max_));
    if (not_) add("not " + Number(*not_));
    return text;
}

} // namespace app
