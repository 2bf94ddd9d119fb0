#include <gtest/gtest.h>

#include "game/state/GlobalScripts.h"
#include "game/state/SavedProgress.h"

namespace game {
namespace {

struct IndexCase {
    int storedMode;  // 0 stands for "never written"
    int slot;
    int combined;
};

TEST(CombinedLevelIndex, ModeOneUsesTheSlotEveryOtherModeAddsFifteen) {
    const IndexCase cases[] = {
        {0, 0, 15}, {0, 3, 18}, {0, 14, 29},  // "Mode" absent reads 0: mode 2
        {1, 0, 0},  {1, 3, 3},  {1, 14, 14},
        {2, 0, 15}, {2, 3, 18}, {2, 14, 29},
        {7, 3, 18},  // any other stored value is mode 2 as well
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(GlobalScripts::CombinedLevelIndex(c.storedMode, c.slot), c.combined)
            << "mode " << c.storedMode << ", slot " << c.slot;
}

TEST(GlobalScripts, StartsWithTheClockStoppedAndSlotZero) {
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_EQ(GlobalScripts::totalEnemy, 0);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_FALSE(GlobalScripts::timeOver);
}

struct UnlockCase {
    int stored;
    int won;
    std::optional<int> next;
};

TEST(SavedProgress, WinningTheHighestOpenSlotOpensTheNextUpToFourteen) {
    const UnlockCase cases[] = {
        {0, 0, 1},              // fresh install, first level won
        {7, 3, std::nullopt},   // an earlier slot again: nothing changes
        {7, 7, 8},              // the highest open slot
        {13, 13, 14},
        {14, 14, std::nullopt}, // the ceiling
        {5, 5, 6},
        {9, 5, std::nullopt},
        {3, 18, std::nullopt},  // compared with the slot, never with the scene's combined index
        {18, 18, std::nullopt}, // out-of-range stored values never advance past the last slot
    };
    for (const UnlockCase& c : cases)
        EXPECT_EQ(SavedProgress::NextUnlock(c.stored, c.won), c.next) << "stored " << c.stored << ", won " << c.won;
}

TEST(SavedProgress, CashAdditionsHoldAtTheLargestValueInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(SavedProgress::AddCash(0, 500), 500);
    EXPECT_EQ(SavedProgress::AddCash(9999, 3000), 12999);
    EXPECT_EQ(SavedProgress::AddCash(kMax - 2000, 2000), kMax);
    EXPECT_EQ(SavedProgress::AddCash(kMax - 100, 3000), kMax);
    EXPECT_EQ(SavedProgress::AddCash(kMax, 500), kMax);
}

} // namespace
} // namespace game
