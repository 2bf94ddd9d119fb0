#pragma once
// Scenario vocabulary of fields and statics (see FieldPath.h for the names):
//
//   {"set": {"Level_01/Targets/Target_A:DamageManager.hp": 10, "follow.followChk": true}}   a step
//   {"field": {"Gun.gunState": 0, "Timer.time": {"max": 5}}}    a check of scene fields
//   {"flag": {"follow.followChk": false, "isDead": true}}       a check of statics ("global" too)
//   {"enabled": {"Player/FPSCamera:Camera": false}}             a check of components' enabled state
//
// Numbers compare within a relative 1e-4 unless a numeric form is given ({"value", "tolerance"},
// {"min", "max"}, {"not"}); {"not": v} works for any value; other values compare exactly.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

class ScenarioContext;

/// set (a step); the checks field, flag, global and enabled.
void RegisterFieldScenarioVocabulary();

/// Nothing when `seen` is what `expected` asks for (a value or a form), else what it asked for.
/// Throws ScenarioError when `expected` is a malformed form.
std::optional<std::string> Mismatch(const nlohmann::json& seen, const nlohmann::json& expected, const std::string& what);

} // namespace app
