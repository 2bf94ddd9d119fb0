#pragma once
// The process-wide advertising facade: the only way the game's code reaches the advertising
// service. A missing service is skipped.

namespace game {

struct Advertising {
    /// Opens this game's rating page in the store (through the platform's open-address call).
    static void OpenRatePage();
    /// Opens the store page of the maker's other games.
    static void OpenMoreGamesPage();
    /// Hides the icon advert of the current screen's one holder; nothing when there is none.
    static void HideIconAdvert();
};

} // namespace game
