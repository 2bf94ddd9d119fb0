#pragma once
// The game's sounds, made in code at start-up from noise, sines and envelopes: no sound files.
// The same name always gives the same samples.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Assets;

class ClipSynthesizer {
public:
    /// Sample rate of every synthesised clip, in samples per second.
    static constexpr int kSampleRate = 22050;

    /// The clips on offer: "shot" (the crack and its echo), "bolt", "reload", "hit" (a bullet in
    /// a body), "impact" (a bullet on stone or earth), "click", "bark", "bite" (a snarl and a
    /// snap), "hurt" (a grunt), and two that loop without a seam: "engine" (a hum) and "whoosh"
    /// (the air round a flying bullet).
    static const std::vector<std::string_view>& Names();
    /// Builds the named clip, or returns nullptr for an unknown name.
    static std::shared_ptr<AudioClip> Make(std::string_view name);
    /// Adds every clip of Names() to `assets` under its name (before loading scene files).
    static void AddAll(Assets& assets);
};

} // namespace engine
