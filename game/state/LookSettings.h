#pragma once
// The player's look sensitivity, kept in the key-value store as a whole percentage under
// "LookSensitivity" (absent or 0: the default 100). It scales every look input alike: mouse,
// touch drag and pad stick.

#include <algorithm>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace game {

struct LookSettings {
    static constexpr std::string_view kSensitivityKey = "LookSensitivity";
    static constexpr int kDefaultPercent = 100;
    static constexpr int kMinPercent = 25;
    static constexpr int kMaxPercent = 300;

    /// The stored percentage made valid: absent or 0 reads the default; others are held in
    /// kMinPercent..kMaxPercent (a damaged value never makes the view unusable).
    static int Percent(int stored) {
        return stored == 0 ? kDefaultPercent : std::clamp(stored, kMinPercent, kMaxPercent);
    }
    /// The multiplier on look input (1 at the default).
    static float Multiplier(const engine::KeyValueStore& store);
    /// Stores `percent`, held in range; returns what was stored.
    static int Store(engine::KeyValueStore& store, int percent);
};

} // namespace game
