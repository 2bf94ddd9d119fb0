/*
 * Works out new progress values without touching the store.
 */
#include "game/state/SavedProgress.h"

#include <cstdint>
#include <limits>

namespace game {

std::optional<int> SavedProgress::NextUnlock(int unlocked, int slot) {
    // 13 with slot 13 gives 14.
    if (unlocked == slot && unlocked <= kLastSlot - 1) return unlocked + 1;
    return std::nullopt;
}

int SavedProgress::AddCash(int balance, int amount) {
    // Summed in 64 bits, so the comparison sees the true total before it is narrowed.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(sum > kMax ? kMax : sum);
}

} // namespace game
