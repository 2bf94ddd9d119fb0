#pragma once
// An animation clip: a named, timed set of keyframe curves that move and turn the parts of an
// object, and events that send named messages to its behaviours at set times.
//
// Clips are data. A component's clip list names shared clips (loaded with
// engine::anim::LoadAnimationFile) or describes clips in place:
//   {"name": "Bolt", "length": 0.6, "wrapMode": "once",
//    "curves": [{"path": "Bolt", "position": [{"time": 0, "value": [0, 0, 0]},
//                                             {"time": 0.3, "value": [0, 0, -0.08]},
//                                             {"time": 0.6, "value": [0, 0, 0]}]}],
//    "events": [{"time": 0.3, "message": "BoltBack"}, {"time": 0.5, "message": "Click", "argument": 2}]}
// wrapMode is one of "once", "loop", "pingPong", "clampForever" (default "once").

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AssetCodec.h"
#include "engine/anim/ClipCurve.h"
#include "engine/anim/NamedEnum.h"
#include "engine/core/Fields.h"
#include "engine/core/Message.h"

namespace engine {

/// What a clip does at its end.
enum class WrapMode {
    /// Plays once and holds its last pose; its normalised time stays exactly 1 until stopped.
    Once,
    /// Starts over at each end.
    Loop,
    /// Plays forward, then backward, then forward...
    PingPong,
    /// Holds its last pose and keeps playing (its time runs on past the end) until stopped.
    ClampForever,
};

template <>
struct EnumNames<WrapMode> {
    static constexpr std::array<std::pair<WrapMode, std::string_view>, 4> kNames{{
        {WrapMode::Once, "once"},
        {WrapMode::Loop, "loop"},
        {WrapMode::PingPong, "pingPong"},
        {WrapMode::ClampForever, "clampForever"},
    }};
};
template <>
struct FieldCodec<WrapMode> : NamedEnumCodec<WrapMode> {};

/// The argument an event sends: none, a number (an integer in the file sends an int, any other
/// number a float) or a string.
struct EventArgument {
    MessageArg value;
};
template <>
struct FieldCodec<EventArgument> {
    static void Read(const Json& v, EventArgument& out, LoadContext&);
    static Json Write(const EventArgument& v);
};

/// At `time` seconds into the clip, each pass, the animated object's behaviours get the
/// message `message` (GameObject::SendMessage) with `argument`.
struct ClipEvent {
    float time = 0;
    std::string message;
    EventArgument argument;

    static void Fields(FieldSet<ClipEvent>& f) {
        f("time", &ClipEvent::time, FieldFlags::Required)("message", &ClipEvent::message, FieldFlags::Required)(
            "argument", &ClipEvent::argument);
    }
};

struct AnimationClip {
    /// The shortest clip, in seconds.
    static constexpr float kShortestLength = 0.001f;

    static constexpr const char* kAssetKind = "animation clip";

    /// The name components play it by ("Bolt").
    std::string name;
    /// Seconds of one pass at speed 1 (above 0).
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    /// One curve per animated part; each path at most once.
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;

    /// What is wrong with the clip, naming the field; empty when it is sound.
    std::string Problem() const;

    static void Fields(FieldSet<AnimationClip>& f) {
        f("name", &AnimationClip::name, FieldFlags::Required)("length", &AnimationClip::length, FieldFlags::Required)(
            "wrapMode", &AnimationClip::wrapMode)("curves", &AnimationClip::curves)("events", &AnimationClip::events);
    }
};

/// Clip fields take the name of a shared clip or a clip described in place.
template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> : NamedOrInlineAssetCodec<AnimationClip> {};

} // namespace engine
