#pragma once
// Shared set-up of the animation tests: clips written as content, components built with their
// fields filled (as the scene loader does), and a behaviour that records the messages it gets.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::animtest {

inline constexpr double kFrame = 1.0 / 60.0;

/// Reads a value as a scene file field would be read; fails the test on a content error.
template <class T>
T Read(const char* json, const Assets* assets = nullptr) {
    T out{};
    LoadContext context(assets, nullptr);
    try {
        FieldCodec<T>::Read(Json::parse(json), out, context);
    } catch (const FieldError& e) {
        ADD_FAILURE() << e.what();
    }
    return out;
}

inline std::shared_ptr<const AnimationClip> Clip(const char* json) { return Read<std::shared_ptr<const AnimationClip>>(json); }
inline std::shared_ptr<const AnimatorController> Controller(const char* json) {
    return Read<std::shared_ptr<const AnimatorController>>(json);
}

/// The content error a value gives ("" if it reads).
template <class T>
std::string ErrorOf(const char* json, const Assets* assets = nullptr) {
    T out{};
    LoadContext context(assets, nullptr);
    try {
        FieldCodec<T>::Read(Json::parse(json), out, context);
    } catch (const FieldError& e) {
        return e.what();
    }
    return {};
}

/// A component added with its fields set first, the way the loader builds one.
template <class T, class Fill>
T& AddFilled(GameObject& object, Fill fill) {
    auto component = std::make_unique<T>();
    fill(*component);
    return static_cast<T&>(object.AttachComponent(std::move(component)));
}

/// Records the named messages it is sent, with their arguments.
struct Listener : Behaviour {
    std::vector<std::string> heard;
    std::vector<MessageArg> arguments;
    void Hear(const std::string& message, std::function<void()> then = {}) {
        OnMessage(message, [this, message, then](const MessageArg& a) {
            heard.push_back(message);
            arguments.push_back(a);
            if (then) then();
        });
    }
    int Count(const std::string& message) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), message));
    }
};

/// Runs `frames` frames of one sixtieth of a real second.
inline void RunFrames(World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
}

} // namespace engine::animtest
