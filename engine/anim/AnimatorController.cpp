/*
 * Checks a controller's table and finds its entries by name. Problem returns the text of the first
 * error it meets, or an empty string, and each level puts its own position in front of the text
 * from below. Parameters and states are checked before the transitions, which refer to them by
 * name. Animator builds on these checks when it uses looked-up indices without testing them.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {

// Dumping as JSON adds the quotes and escapes control characters, so an odd name stays readable in
// a message.
std::string Quoted(std::string_view text) { return Json(std::string(text)).dump(); }

std::string ParameterProblem(const std::vector<AnimatorParameter>& parameters, std::size_t i) {
    const AnimatorParameter& p = parameters[i];
    if (p.name.empty()) return "name: empty";
    // Looking only at earlier entries puts the error on the repeat: "Speed", "Jump", "Speed" fails
    // at [2]. FindParameter returns the first match, so a second one could never be reached.
    for (std::size_t j = 0; j < i; ++j)
        if (parameters[j].name == p.name) return fmt::format("a parameter named {} exists already", Quoted(p.name));
    if (p.type == AnimatorParameterType::Int && p.value.value != std::floor(p.value.value))
        return fmt::format("value: an int parameter starts at a whole number, got {}", p.value.value);
    return {};
}

std::string StateProblem(const std::vector<AnimatorState>& states, std::size_t i) {
    const AnimatorState& s = states[i];
    if (s.name.empty()) return "name: empty";
    // Animator reads this name in a transition's from as any state, so a state called that could
    // not be told apart.
    if (s.name == AnimatorTransition::kAnyState) return fmt::format("name: {} stands for any state", Quoted(s.name));
    for (std::size_t j = 0; j < i; ++j)
        if (states[j].name == s.name) return fmt::format("a state named {} exists already", Quoted(s.name));
    // Whether the clip exists is settled in Animator::Build, because it may come from the object's
    // own lists.
    if (s.clip.empty()) return "clip: empty";
    return {};
}

std::string ConditionProblem(const AnimatorController& c, const AnimatorCondition& condition) {
    const int index = c.FindParameter(condition.parameter);
    if (index < 0) return fmt::format("parameter: no parameter named {}", Quoted(condition.parameter));
    const AnimatorParameterType type = c.parameters[static_cast<std::size_t>(index)].type;
    if (!ConditionApplies(condition.mode, type))
        return fmt::format("mode: {} does not apply to the {} parameter {}",
                           Quoted(NamedEnumCodec<ConditionMode>::NameOf(condition.mode)),
                           NamedEnumCodec<AnimatorParameterType>::NameOf(type), Quoted(condition.parameter));
    return {};
}

std::string TransitionProblem(const AnimatorController& c, const AnimatorTransition& t) {
    if (t.from != AnimatorTransition::kAnyState && c.FindState(t.from) < 0)
        return fmt::format("from: no state named {}", Quoted(t.from));
    // The any-state name fails here too, since no state may bear it: a transition needs one
    // definite target.
    if (c.FindState(t.to) < 0) return fmt::format("to: no state named {}", Quoted(t.to));
    // Written as !(x >= 0) so that NaN is refused as well; x < 0 would let it through.
    if (!(t.duration >= 0)) return fmt::format("duration: must not be negative, got {}", t.duration);
    if (t.hasExitTime && !(t.exitTime >= 0)) return fmt::format("exitTime: must not be negative, got {}", t.exitTime);
    // With nothing to wait for, it would fire in the first frame its from state is current.
    if (!t.hasExitTime && t.conditions.empty()) return "has neither conditions nor an exit time";
    for (std::size_t i = 0; i < t.conditions.size(); ++i)
        if (std::string p = ConditionProblem(c, t.conditions[i]); !p.empty()) return fmt::format("conditions: [{}]: {}", i, p);
    return {};
}

} // namespace

// Float parameters get only Greater and Less, as exact equality seldom holds for computed values.
// Bools and triggers have modes of their own.
bool ConditionApplies(ConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case ConditionMode::Greater:
    case ConditionMode::Less: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case ConditionMode::Equals:
    case ConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    case ConditionMode::True:
    case ConditionMode::False: return type == AnimatorParameterType::Bool;
    case ConditionMode::Trigger: return type == AnimatorParameterType::Trigger;
    }
    return false;
}

// The parameter's type is not known here, so true is stored as 1 and any number is accepted;
// ParameterProblem later refuses 1.5 for an int.
void FieldCodec<ParameterValue>::Read(const Json& v, ParameterValue& out, LoadContext&) {
    if (v.is_boolean())
        out.value = v.get<bool>() ? 1.0f : 0.0f;
    else if (v.is_number())
        out.value = ReadFloat(v, "number");
    else
        ThrowExpected("number or boolean", v);
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

std::string AnimatorController::Problem() const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (std::string p = ParameterProblem(parameters, i); !p.empty()) return fmt::format("parameters: [{}]: {}", i, p);
    if (states.empty()) return "states: none; an animator needs at least one";
    for (std::size_t i = 0; i < states.size(); ++i)
        if (std::string p = StateProblem(states, i); !p.empty()) return fmt::format("states: [{}]: {}", i, p);
    // Comes after the empty-list check so that case gets its own message. Animator hands this
    // index to Enter untested.
    if (defaultStateIndex() < 0) return fmt::format("defaultState: no state named {}", Quoted(defaultState));
    // A nested error reads: transitions: [1] ("Idle" -> "Run"): conditions: [0]: parameter: no
    // parameter named "Sped".
    for (std::size_t i = 0; i < transitions.size(); ++i)
        if (std::string p = TransitionProblem(*this, transitions[i]); !p.empty())
            return fmt::format("transitions: [{}] ({} -> {}): {}", i, Quoted(transitions[i].from), Quoted(transitions[i].to), p);
    return {};
}

} // namespace engine
