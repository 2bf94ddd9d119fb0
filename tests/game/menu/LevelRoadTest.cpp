// The road from the mode panel to the shop: the mode-2 gate, the level buttons the unlock keys
// open (with their pictures and lock markers), the season choice, and the first-run notice.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/Guns_Selection.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenuScript.h"
#include "game/menu/inapppanel.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/menu/MenuScene.h"

namespace game {
namespace {

using test::MenuGame;

// Builds the path of a level button; its lock marker is the child named Lock below it.
std::string Level(int slot) { return "Levels/Grid/L" + std::to_string(slot); }

TEST(ModeSelection, ModeTwoOpensOnceSlotFourOfModeOneIsWon) {
    // Unlocked holds the highest open slot of mode 1, so winning slot 4 raises it to 5. That makes
    // 4 the last closed value and 5 the first open one. The first entry spells out std::pair so
    // that the bare braces after it take the same type.
    for (const auto& [unlocked, open] : {std::pair{0, false}, {4, false}, {5, true}, {14, true}}) {
        MenuGame game;
        game.store.SetInt("Unlocked", unlocked);
        game.store.SetInt("Unlocked2", 9);  // plays no part in the gate
        game.OpenMenu();
        MainMenuScript::instance->OnPlayButtonClicked();
        EXPECT_EQ(game.Object("Modes/Mode2").GetComponent<engine::Button>()->interactable, open) << unlocked;
        EXPECT_EQ(game.Active("Modes/Mode2/Lock"), !open) << unlocked;
    }
}

TEST(LevelSelection, TheModesUnlockKeyOpensItsSlotsWithTheModesPictures) {
    struct Case {
        int mode;  // 0: never chosen
        int unlocked, unlocked2;
        int open;  // highest open slot
        const char* picture;
    };
    // Mode 1 reads Unlocked and mode 2 reads Unlocked2. With no mode stored the panel behaves as
    // in mode 2: the third case opens slot 0 alone with Night pictures, although Unlocked is 3. A
    // key beyond the last slot is harmless: 20 opens all fifteen, up to slot 14.
    for (const Case c : {Case{1, 3, 9, 3, "Day"}, Case{2, 3, 9, 9, "Night"}, Case{0, 3, 0, 0, "Night"}, Case{1, 20, 0, 14, "Day"}}) {
        SCOPED_TRACE(c.mode * 100 + c.unlocked);
        MenuGame game;
        if (c.mode) game.store.SetInt("Mode", c.mode);
        game.store.SetInt("Unlocked", c.unlocked);
        game.store.SetInt("Unlocked2", c.unlocked2);
        game.OpenMenu();
        // The keys are stored before the panel is activated, since its buttons are set up from
        // them at that point.
        game.Object("Levels").SetActive(true);
        EXPECT_TRUE(game.Active("Levels/Back"));
        for (int slot = 0; slot < 15; ++slot) {
            const engine::GameObject& button = game.Object(Level(slot).c_str());
            EXPECT_EQ(button.GetComponent<engine::Button>()->interactable, slot <= c.open) << slot;
            EXPECT_EQ(game.Active((Level(slot) + "/Lock").c_str()), slot > c.open) << slot;
            // Locked buttons get their picture as well; the name is the mode's prefix plus the
            // slot, such as Day0 or Night14.
            EXPECT_EQ(button.GetComponent<engine::Image>()->sprite, c.picture + std::to_string(slot));
        }
    }
}

// SelectLevel records and reports the slot whether or not it is open; only the start button and
// the label depend on the lock. The label counts from one, so slot 5 reads as mission 6.
TEST(LevelSelection, ChoosingASlotShowsStartOnlyWhenItIsOpenAndLeavingHidesIt) {
    MenuGame game;
    game.store.SetInt("Mode", 1);
    game.store.SetInt("Unlocked", 2);
    game.OpenMenu();
    game.Object("Levels").SetActive(true);
    auto& levels = *game.Object("Levels").GetComponent<LevelSelection>();
    auto selected = [&] { return game.Object("Levels/Selected").GetComponent<engine::Text>()->text; };

    levels.SelectLevel(5);  // closed: still chosen and reported
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 5);
    EXPECT_FALSE(game.Active("Levels/Start"));
    EXPECT_EQ(selected(), "MISSION 6 \u00b7 LOCKED");
    EXPECT_EQ(game.CountEvent("level_started_Select_Level_No_5"), 1u);

    // Clicking the button instead of calling SelectLevel also checks that the third button is
    // bound to slot 2.
    game.Object(Level(2).c_str()).GetComponent<engine::Button>()->Click();  // the button's own binding
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);
    EXPECT_TRUE(game.Active("Levels/Start"));
    EXPECT_EQ(selected(), "MISSION 3");

    // Hiding and showing the panel again must not bring back the start button of the earlier
    // choice.
    game.Object("Levels").SetActive(false);
    game.Object("Levels").SetActive(true);
    EXPECT_FALSE(game.Active("Levels/Start"));
    EXPECT_EQ(selected(), "");
}

TEST(LevelSelection, TheSeasonIsStoredAndOpensTheShopAndStartGoesToTheLoadingScreen) {
    MenuGame game;
    game.OpenMenu();
    auto& levels = *game.Object("Levels").GetComponent<LevelSelection>();
    game.Object("Season").SetActive(true);
    // Choosing a season only stores and reports it; the panel closes and the shop opens with the
    // separate Select_Env call.
    levels.Environmen_Sel(1);
    EXPECT_EQ(game.store.GetInt(LevelSelection::kEnvironmentKey, 0), 1);
    EXPECT_EQ(game.CountEvent("level_started_Select_Environment_Sel"), 1u);
    levels.Select_Env();
    EXPECT_FALSE(game.Active("Season"));
    EXPECT_TRUE(game.Active("Shop"));
    EXPECT_TRUE(game.Active("Rifles"));

    // A locked rifle in view gives way to the last owned one shown.
    game.Frames(1);
    // Slot 3 is put in view directly and has no stored key, so it is locked. Nothing was bought,
    // which makes slot 0 the one Start_Game falls back to before it begins loading.
    Guns_Selection::g_no = 3;
    levels.Start_Game();
    EXPECT_EQ(Guns_Selection::g_no, 0);
    EXPECT_FALSE(game.Active("Shop"));
    EXPECT_TRUE(game.Active("Loading"));
    EXPECT_TRUE(MainMenuScript::instance->isLoading());
    EXPECT_EQ(game.CountEvent("level_started_Play_Gun_Selection"), 1u);
    // The load already in progress makes this call return without a second event.
    levels.Start_Game();  // a second tap while loading
    EXPECT_EQ(game.CountEvent("level_started_Play_Gun_Selection"), 1u);
}

// Only acceptance is remembered: CloseNotice hides the panel and stores nothing, so the next load
// shows it again, while WaitforLoad writes PrivacyPolicy as 1 and later loads keep the panel
// hidden.
TEST(FirstRunNotice, StaysUntilAcceptedOnceAndItsCloseButtonComesAfterSixSeconds) {
    const char* kNotice = R"([{"name": "Notice", "components": [{"type": "inapppanel", "firstpanel": "/Notice/Panel",
        "Exitbutton": "/Notice/Panel/Close"}], "children": [{"name": "Panel", "children": [{"name": "Close", "active": false}]}]}])";
    MenuGame game;
    game.RegisterScene("Notice", 1, kNotice);
    game.world.LoadSceneNow("Notice");
    // Six seconds are 360 frames: after 358 the close button is still hidden, and the four frames
    // below carry the count to 362.
    game.Frames(6 * 60 - 2);
    EXPECT_FALSE(game.Active("Notice/Panel/Close"));
    game.Frames(4);
    EXPECT_TRUE(game.Active("Notice/Panel/Close"));

    game.Object("Notice").GetComponent<inapppanel>()->CloseNotice();  // closed, not accepted
    EXPECT_FALSE(game.Active("Notice/Panel"));
    EXPECT_EQ(game.store.GetInt("PrivacyPolicy", 0), 0);
    game.world.LoadScene("Notice");
    game.Frames(2);
    EXPECT_TRUE(game.Active("Notice/Panel"));

    game.Object("Notice").GetComponent<inapppanel>()->WaitforLoad();
    EXPECT_EQ(game.store.GetInt("PrivacyPolicy", 0), 1);
    EXPECT_FALSE(game.Active("Notice/Panel"));
    game.world.LoadScene("Notice");
    game.Frames(1);
    EXPECT_FALSE(game.Active("Notice/Panel"));
}

} // namespace
} // namespace game
