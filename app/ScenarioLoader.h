#pragma once
// Checks a whole scenario before it runs: the top-level keys, every step (nested ones in
// "repeat" included) and every check, with their values, names and ranges. Whatever is wrong
// is a ScenarioError naming the step ("step 4", "step 3.2" inside a repeat), its text and the
// field, and the run does not start. Only what needs the scene (an object path, a button's
// position) is left to the run.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/ScenarioTable.h"

namespace app {

/// How far a scenario may go. Bigger values are load errors, so a typo cannot hang a run.
struct ScenarioLimits {
    /// Longest simulated time one step may ask for (wait, timeout, hold, drag), seconds.
    static constexpr double kStepSeconds = 3600;
    /// Most frames one "frames" step may run.
    static constexpr std::int64_t kStepFrames = 360'000;
    /// Most rounds of one "repeat".
    static constexpr std::int64_t kRepeats = 1'000'000;
    /// Most target deaths, wheel notches and the like one step may ask for.
    static constexpr std::int64_t kEvents = 1000;
    /// Deepest nesting of "repeat" inside "repeat".
    static constexpr int kRepeatDepth = 8;
    /// Most frames one run may simulate (ten hours at 60 frames a second); the run fails there.
    static constexpr std::uint64_t kRunFrames = 2'160'000;
};

/// Checks a parsed scenario; throws ScenarioError (the message names the step and the field,
/// without the file). `check.world`, when given, holds the content for asset names.
void ValidateScenario(const Json& scenario, const LoadCheck& check);
/// Checks an array of steps; `prefix` numbers them inside a repeat ("3." gives "step 3.1").
void ValidateSteps(const Json& steps, const LoadCheck& check, const std::string& prefix = "", int depth = 0);

/// The type of a step (the one key of it that names a step, in `name`); throws ScenarioError.
const StepType& StepTypeOf(const Json& step, std::string& name);
/// "step 3 {\"wait\":1}" ("step 3.2 ..." with prefix "3.").
std::string StepLabel(const std::string& prefix, std::size_t index, const Json& step);

} // namespace app
