#pragma once
// What the hunting levels share with the missions and what they keep apart. Both carry the
// chosen slot in GlobalScripts::CurrLevelIndex (0..14; a hunting slot is the same level in
// either mode, so "Mode" plays no part in it). Their progress and their reports are their own:
// a won hunting slot opens the next hunting slot under its own key, never a mission slot, and
// its analytics events name the hunting slot where a mission's name its number.

#include <string>

#include "engine/core/StaticFields.h"

namespace game {

struct HuntingRoad {
    /// The scene the hunting levels are played in.
    static constexpr const char* kScene = "Hunting";
    /// Highest open hunting slot, 0..14: slots 0 up to it are open. Advanced by the same rule
    /// as the mission keys ("Unlocked", "Unlocked2") when a hunting level is won.
    static constexpr const char* kUnlockKey = "HuntingUnlocked";

    /// Set by the Next button of a won hunting level, just before the main menu loads: the menu
    /// opens at the hunting level choice. Cleared by the menu when used.
    static inline bool ReturnToChoice = false;
    static void Statics(engine::StaticSet<HuntingRoad>& s) { s("ReturnToChoice", &ReturnToChoice); }

    /// Detail of a hunting level's analytics events ("Hunting_3" for slot 3), where a mission
    /// level sends its slot's number ("3").
    static std::string LevelDetail(int slot) { return "Hunting_" + std::to_string(slot); }
};

} // namespace game
