#pragma once
// The game state that outlives every scene: the chosen level slot, the targets still standing and
// the two flags that let the level clock run. Set once per process; scene loads never reset it.

#include "engine/core/StaticFields.h"

namespace game {

struct GlobalScripts {
    /// Level slot being played within the active mode, 0..14.
    static inline int CurrLevelIndex = 0;
    /// Targets of the current level still alive; the level is won when it reaches 0.
    static inline int totalEnemy = 0;
    /// True while the level is in play (objective dismissed, not paused, last target not dead).
    static inline bool GameStarted = false;
    /// True once the level ended by time-up or by its last target dying.
    static inline bool timeOver = false;
    static void Statics(engine::StaticSet<GlobalScripts>& s) {
        s("CurrLevelIndex", &CurrLevelIndex)("totalEnemy", &totalEnemy)("GameStarted", &GameStarted)("timeOver", &timeOver);
    }

    /// Number of level slots in each mode.
    static constexpr int kSlotsPerMode = 15;

    /// Index into the 30-entry per-level tables of the gameplay scene: the slot itself when the
    /// stored "Mode" is 1, the slot + 15 for every other mode value (0 when never chosen).
    static int CombinedLevelIndex(int storedMode, int slot) { return storedMode == 1 ? slot : slot + kSlotsPerMode; }
};

} // namespace game
