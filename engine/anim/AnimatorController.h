#pragma once
// The table an Animator runs: parameters, states (each playing one clip) and transitions
// between states, fired by conditions on the parameters and/or the current state's exit time.
// Written in place in the Animator's "controller" field, or shared by name (loaded with
// engine::anim::LoadAnimationFile):
//
//   {"parameters": [{"name": "speed", "type": "float"}, {"name": "Attack", "type": "trigger"},
//                   {"name": "Run", "type": "bool", "value": false}],
//    "states": [{"name": "Idle", "clip": "Dog_Idle"}, {"name": "Run", "clip": "Dog_Run", "speed": 1.5},
//               {"name": "Attack", "clip": "Dog_Bite"}],
//    "defaultState": "Idle",                                   (default: the first state)
//    "transitions": [
//      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5}]},
//      {"from": "Run", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.5}]},
//      {"from": "*", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "trigger"}], "duration": 0.1},
//      {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
//
// Parameter types: "float", "int", "bool", "trigger"; "value" is the starting value.
// Condition modes: "greater" and "less" (float, int), "equals" and "notEqual" (int), "true"
// and "false" (bool), "trigger" (trigger set). "from": "*" is any state but the target itself.
// "duration" is the cross-fade in seconds of game time (default 0.25); with "hasExitTime" the
// transition waits until the state's normalised time reached "exitTime" (default 1).

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AssetCodec.h"
#include "engine/anim/NamedEnum.h"
#include "engine/core/Fields.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { Greater, Less, Equals, NotEqual, True, False, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<std::pair<AnimatorParameterType, std::string_view>, 4> kNames{{
        {AnimatorParameterType::Float, "float"},
        {AnimatorParameterType::Int, "int"},
        {AnimatorParameterType::Bool, "bool"},
        {AnimatorParameterType::Trigger, "trigger"},
    }};
};
template <>
struct FieldCodec<AnimatorParameterType> : NamedEnumCodec<AnimatorParameterType> {};

template <>
struct EnumNames<ConditionMode> {
    static constexpr std::array<std::pair<ConditionMode, std::string_view>, 7> kNames{{
        {ConditionMode::Greater, "greater"},
        {ConditionMode::Less, "less"},
        {ConditionMode::Equals, "equals"},
        {ConditionMode::NotEqual, "notEqual"},
        {ConditionMode::True, "true"},
        {ConditionMode::False, "false"},
        {ConditionMode::Trigger, "trigger"},
    }};
};
template <>
struct FieldCodec<ConditionMode> : NamedEnumCodec<ConditionMode> {};

/// Whether a condition mode can test a parameter of this type.
bool ConditionApplies(ConditionMode mode, AnimatorParameterType type);

/// A parameter's starting value: a number, or true/false (read as 1/0).
struct ParameterValue {
    float value = 0;
};
template <>
struct FieldCodec<ParameterValue> {
    static void Read(const Json& v, ParameterValue& out, LoadContext&);
    static Json Write(const ParameterValue& v) { return v.value; }
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    ParameterValue value;

    static void Fields(FieldSet<AnimatorParameter>& f) {
        f("name", &AnimatorParameter::name, FieldFlags::Required)("type", &AnimatorParameter::type, FieldFlags::Required)(
            "value", &AnimatorParameter::value);
    }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Trigger;
    /// Compared with float and int parameters.
    float threshold = 0;

    static void Fields(FieldSet<AnimatorCondition>& f) {
        f("parameter", &AnimatorCondition::parameter, FieldFlags::Required)(
            "mode", &AnimatorCondition::mode, FieldFlags::Required)("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorState {
    std::string name;
    /// A clip of the Animator's own list, else of an Animation on the same object, else a
    /// shared clip of that name.
    std::string clip;
    /// Playback rate of the clip in this state.
    float speed = 1;

    static void Fields(FieldSet<AnimatorState>& f) {
        f("name", &AnimatorState::name, FieldFlags::Required)("clip", &AnimatorState::clip, FieldFlags::Required)(
            "speed", &AnimatorState::speed, FieldRange::Between(-100, 100));
    }
};

struct AnimatorTransition {
    /// The state it leaves, or kAnyState.
    std::string from;
    std::string to;
    /// All must hold; triggers among them are used up when the transition fires.
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the state it leaves from which it may fire (with hasExitTime).
    float exitTime = 1;
    /// Cross-fade seconds of game time.
    float duration = 0.25f;

    static constexpr const char* kAnyState = "*";

    static void Fields(FieldSet<AnimatorTransition>& f) {
        f("from", &AnimatorTransition::from, FieldFlags::Required)("to", &AnimatorTransition::to, FieldFlags::Required)(
            "conditions", &AnimatorTransition::conditions)("hasExitTime", &AnimatorTransition::hasExitTime)(
            "exitTime", &AnimatorTransition::exitTime)("duration", &AnimatorTransition::duration);
    }
};

struct AnimatorController {
    static constexpr const char* kAssetKind = "animator controller";

    /// Shared controllers are found by it; "" for one written in place.
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    /// "" for the first state.
    std::string defaultState;
    /// Tried in this order each frame: the any-state ones first, then those of the current state.
    std::vector<AnimatorTransition> transitions;

    /// Index of the state or parameter of that name, or -1.
    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    /// Index of the state an Animator starts in.
    int defaultStateIndex() const { return defaultState.empty() ? 0 : FindState(defaultState); }

    /// What is wrong with the table, naming the entry and field; empty when it is sound.
    std::string Problem() const;

    static void Fields(FieldSet<AnimatorController>& f) {
        f("name", &AnimatorController::name)("parameters", &AnimatorController::parameters)(
            "states", &AnimatorController::states)("defaultState", &AnimatorController::defaultState)(
            "transitions", &AnimatorController::transitions);
    }
};

/// Controller fields take the name of a shared controller or a controller written in place.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> : NamedOrInlineAssetCodec<AnimatorController> {};

} // namespace engine
