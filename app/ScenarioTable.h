#pragma once
// The vocabulary of scenario files: step types and checks (the keys of "expect" and
// "wait_until"). Each is a named entry in a table, so files that add gameplay (aiming, firing,
// dragging) add their own entries from their registration function, listed in
// RegisterScenarioVocabulary (ScenarioVocabulary.cpp). The game's statics (the keys of "globals",
// "set" and "flag") are not listed here: they are engine::StaticFields, registered by the classes
// that define them.
//
// Each step and check may have a validator, run on the whole file before the run starts: a
// malformed value is then a load error naming the step, not a failure halfway through.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace app {

using Json = nlohmann::json;
class ScenarioContext;

/// What validators may consult: the world holding the content (its assets and templates), or
/// nullptr when a file is checked without one (values naming assets are then not looked up).
struct LoadCheck {
    const engine::World* world = nullptr;
};

/// The scenario file is malformed (an unknown step, a value of the wrong type): exit code 2.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A step could not do what it was asked (a tap on a hidden widget, a timeout): exit code 1.
/// The message says what was seen instead.
class ScenarioFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Checks a step (the whole step object) or a check's value before the run; throws ScenarioError.
using Validator = std::function<void(const Json& value, const LoadCheck&)>;

struct StepType {
    /// Runs the step; its own value is `step[name]`, options are the other keys of `step`.
    /// Throws ScenarioFailure (did not work) or ScenarioError (malformed).
    std::function<void(ScenarioContext&, const Json& step)> run;
    /// Keys allowed beside the step's own key (e.g. "timeout").
    std::vector<std::string> options;
    /// The step's value is a condition (an object of checks), validated before the run.
    bool condition = false;
    /// Checks the whole step object before the run (values, ranges, names).
    Validator validate = {};
};

/// Tests one condition: nothing when it holds, else a description of what was seen instead.
/// Throws ScenarioError when `value` is malformed.
using Check = std::function<std::optional<std::string>(ScenarioContext&, const Json& value)>;

struct CheckType {
    Check evaluate;
    /// Checks the check's value before the run.
    Validator validate;
};

class ScenarioTable {
public:
    /// The table of the process (built once by RegisterScenarioVocabulary).
    static ScenarioTable& Global();

    void AddStep(std::string name, StepType type);
    void AddCheck(std::string name, Check check, Validator validate = {});

    const StepType* FindStep(std::string_view name) const;
    const CheckType* FindCheck(std::string_view name) const;

    std::vector<std::string> StepNames() const;
    std::vector<std::string> CheckNames() const;

private:
    template <class T>
    struct Named {
        std::string name;
        T value;
    };
    std::vector<Named<StepType>> steps_;
    std::vector<Named<CheckType>> checks_;
};

/// Fills the table once per process: the built-in steps and checks, then the game's.
void RegisterScenarioVocabulary();

} // namespace app
