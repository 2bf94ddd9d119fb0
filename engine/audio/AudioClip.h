#pragma once
// A sound: mono 16-bit samples at one rate. Clips are named assets of a World, so scene files
// refer to them by name ("shot", "bark", ...).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    /// How scene-file errors name this kind of asset.
    static constexpr const char* kAssetKind = "audio clip";

    std::string name;
    /// Samples per second (22050 for the synthesised clips).
    int sampleRate = 22050;
    /// Mono samples, full scale -32768..32767.
    std::vector<std::int16_t> samples;

    /// Duration in seconds at pitch 1.
    double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

} // namespace engine
