/*
 * Reads and writes the sensitivity through LookSettings::Percent, so both directions apply the
 * same limits.
 */
#include "game/state/LookSettings.h"


#include "engine/store/KeyValueStore.h"

namespace game {

float LookSettings::Multiplier(const engine::KeyValueStore& store) {
    return static_cast<float>(Percent(store.GetInt(kSensitivityKey, 0))) / 100.0f;
}

int LookSettings::Store(engine::KeyValueStore& store, int percent) {
    // 10 is kept as 25, and 500 as 300.
    const int kept = Percent(percent == 0 ? kDefaultPercent : percent);
    store.SetInt(kSensitivityKey, kept);
    return kept;
}

} // namespace game
