#pragma once
// The two progression rules kept in the key-value store: opening the next level slot and adding
// cash. Callers read and write the keys themselves ("Unlocked", "Unlocked2", "Coins"); these
// functions only decide the values.

#include <optional>

namespace game {

struct SavedProgress {
    /// Highest slot an unlock key may hold.
    static constexpr int kLastSlot = 14;

    /// The value to store after winning `slot` (0..14) when the mode's unlock key holds `unlocked`:
    /// `unlocked` + 1 when the highest open slot was won and it is not the last, otherwise nothing
    /// (an earlier slot won again, or slot 14 already open).
    static std::optional<int> NextUnlock(int unlocked, int slot);

    /// `balance` + `amount` (a reward, 0 or more), held at the largest 32-bit value instead of
    /// wrapping negative.
    static int AddCash(int balance, int amount);
};

} // namespace game
