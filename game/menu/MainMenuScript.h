#pragma once
// The main menu's flag from the gameplay screen. (The menu's panels come with the menus.)

namespace game {

struct MainMenuScript {
    /// Set by the gameplay screen's "next" action just before it loads "MainMenu": the menu then
    /// opens at the mode selection, and clears it.
    static inline bool NextLevel = false;
};

} // namespace game
