#pragma once
// The vocabulary of scenario files: step types, checks (the keys of "expect" and "wait_until")
// and settable game statics (the keys of "globals"). Each is a named entry in a table, so files
// that add gameplay (aiming, firing, dragging) add their own entries from their registration
// function, listed in RegisterScenarioVocabulary (ScenarioVocabulary.cpp).

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

using Json = nlohmann::json;
class ScenarioContext;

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

struct StepType {
    /// Runs the step; its own value is `step[name]`, options are the other keys of `step`.
    /// Throws ScenarioFailure (did not work) or ScenarioError (malformed).
    std::function<void(ScenarioContext&, const Json& step)> run;
    /// Keys allowed beside the step's own key (e.g. "timeout").
    std::vector<std::string> options;
    /// The step's value is a condition (an object of checks), validated before the run.
    bool condition = false;
};

/// Tests one condition: nothing when it holds, else a description of what was seen instead.
/// Throws ScenarioError when `value` is malformed.
using Check = std::function<std::optional<std::string>(ScenarioContext&, const Json& value)>;

struct GlobalField {
    std::function<void(const Json& value)> set;  ///< throws ScenarioError on a wrong type
    std::function<Json()> get;
};

class ScenarioTable {
public:
    /// The table of the process (built once by RegisterScenarioVocabulary).
    static ScenarioTable& Global();

    void AddStep(std::string name, StepType type);
    void AddCheck(std::string name, Check check);
    void AddGlobal(std::string name, GlobalField field);

    const StepType* FindStep(std::string_view name) const;
    const Check* FindCheck(std::string_view name) const;
    const GlobalField* FindGlobal(std::string_view name) const;

    std::vector<std::string> StepNames() const;
    std::vector<std::string> CheckNames() const;
    std::vector<std::string> GlobalNames() const;

private:
    template <class T>
    struct Named {
        std::string name;
        T value;
    };
    std::vector<Named<StepType>> steps_;
    std::vector<Named<Check>> checks_;
    std::vector<Named<GlobalField>> globals_;
};

/// Fills the table once per process: the built-in steps and checks, then the game's.
void RegisterScenarioVocabulary();

} // namespace app
