// The main menu: what it restores and shows when it is created, its panel handlers with their
// analytics, and the loading road into the gameplay scene.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuScript.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/menu/MenuScene.h"

namespace game {
namespace {

using test::MenuGame;

// Call it only once OpenMenu has run, as the static instance is dereferenced as it stands. Fetch
// it anew for each game instead of keeping the reference, because the menu belongs to that game's
// world.
MainMenuScript& Menu() { return *MainMenuScript::instance.get(); }

TEST(MainMenu, CreationUnpausesSoundRestoresTheSlotAndOpensTheMainPanel) {
    struct Case {
        std::optional<int> currentMission;
        int slot;
    };
    // Without a stored mission the slot falls back to 0; with 7 stored it becomes 7.
    for (const Case c : {Case{std::nullopt, 0}, Case{7, 7}}) {
        MenuGame game;
        if (c.currentMission) game.store.SetInt("CurrentMission", *c.currentMission);
        // A leftover slot that neither case expects, so the check below proves that creating the
        // menu overwrote it.
        GlobalScripts::CurrLevelIndex = 11;
        engine::AudioSystem::Of(game.world).SetPaused(true);  // Home from a paused level
        game.world.time().SetTimeScale(0.001f);
        game.store.SetInt("Coins", 2500);
        game.OpenMenu();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.slot);
        EXPECT_FALSE(game.AudioPaused());
        EXPECT_EQ(game.world.time().timeScale(), 1);
        EXPECT_TRUE(game.Active("Main"));
        EXPECT_FALSE(game.Active("Modes"));
        EXPECT_FALSE(game.Active("Main/Hunting"));  // no hunting scene in this content
        // The cash line has no thousands separators, unlike the price labels in the shop.
        EXPECT_EQ(game.Object("Cash").GetComponent<engine::Text>()->text, "$ 2500");
    }
}

// NextLevel is a static flag that outlives the scene. Creating the menu reads and clears it, so
// loading the menu a second time opens the main panel again.
TEST(MainMenu, ComingBackFromNextOpensTheModePanelOnce) {
    MenuGame game;
    MainMenuScript::NextLevel = true;
    game.OpenMenu();
    EXPECT_FALSE(game.Active("Main"));
    EXPECT_TRUE(game.Active("Modes"));
    EXPECT_FALSE(MainMenuScript::NextLevel);
    game.world.LoadScene("MainMenu");
    game.Frames(1);
    EXPECT_TRUE(game.Active("Main"));
    EXPECT_FALSE(game.Active("Modes"));
}

TEST(MainMenu, HandlersSwitchPanelsAndReportTheirTaps) {
    struct Case {
        const char* name;
        std::function<void(MainMenuScript&)> tap;
        std::vector<std::pair<const char*, bool>> shown;
        const char* event;  // "" for none
    };
    // A tap is either a member function, called on the menu by std::function, or a lambda where a
    // panel has to be opened before it can be closed. Only the objects listed in a row are
    // checked.
    const std::vector<Case> cases = {
        {"play", &MainMenuScript::OnPlayButtonClicked, {{"Main", false}, {"Modes", true}}, "level_started_Play _"},
        {"back to main", &MainMenuScript::OnBackToMain, {{"Main", true}, {"Levels", false}, {"Modes", false}}, "level_started_Back_Main_Menu"},
        {"back to modes", &MainMenuScript::OnBackToMODE, {{"Modes", true}, {"Levels", false}}, "level_started_Back_Mode_Selection"},
        {"back from the shop", &MainMenuScript::Backtolevels, {{"Main", true}}, "level_started_Back_Gun_Selection"},
        {"exit", &MainMenuScript::OnExit, {{"Exit", true}, {"Main", false}}, "level_started_Exit _"},
        {"exit no", [](MainMenuScript& m) { m.OnExit(); m.OnClickNo(); }, {{"Exit", false}, {"Main", true}}, "level_started_Exit_No_"},
        {"privacy", &MainMenuScript::OnClickPrivacy,
         {{"Privacy", true}, {"Main/Play", false}, {"Main/Rate", false}, {"Main/More", false}, {"Main/ExitButton", false}, {"Main/PrivacyButton", false}}, ""},
        {"privacy closed", [](MainMenuScript& m) { m.OnClickPrivacy(); m.OnClickCross(); },
         {{"Privacy", false}, {"Main/Play", true}, {"Main/PrivacyButton", true}}, ""},
        {"select", &MainMenuScript::SelectBtton, {{"Main", false}, {"Levels", true}}, ""},
        {"settings", &MainMenuScript::OnClickSettings, {{"Settings", true}, {"Main", false}}, ""},
        {"settings closed", [](MainMenuScript& m) { m.OnClickSettings(); m.OnCloseSettings(); }, {{"Settings", false}, {"Main", true}}, ""},
        {"rate", &MainMenuScript::OnRateButtonClicked, {{"Main", true}}, "level_started_Rate _"},
        {"more", &MainMenuScript::OnMoreButtonClicked, {{"Main", true}}, "level_started_More _"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each row keeps panels and events from carrying over, which is what allows
        // the event count to be exactly one.
        MenuGame game;
        game.OpenMenu();
        c.tap(Menu());
        for (const auto& [path, active] : c.shown) EXPECT_EQ(game.Active(path), active) << path;
        if (*c.event) {
            EXPECT_EQ(game.CountEvent(c.event), 1u);
        }
        game.Frames(1);
    }
}

// Reset has to clear both the stored mission and the slot held in memory; clearing one alone would
// leave the other at 4. Quitting is only a request recorded by the world, so the test goes on
// running and can read it.
TEST(MainMenu, ExitYesQuitsAndResetClearsTheSlot) {
    MenuGame game;
    game.store.SetInt("CurrentMission", 4);
    game.OpenMenu();
    Menu().OnReset();
    EXPECT_EQ(game.store.GetInt("CurrentMission", -1), 0);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    Menu().OnClickYes();
    EXPECT_TRUE(game.world.quitRequested());
    EXPECT_EQ(game.CountEvent("level_started_Exit_Yes_"), 1u);
}

TEST(MainMenu, NewGameAndContinueLoadBuildIndexFiveAfterTheirDelays) {
    struct Case {
        void (MainMenuScript::*tap)();
        double seconds;
    };
    // Both handlers share one signature, so the table holds member pointers and the call below
    // applies them to the current menu.
    for (const Case c : {Case{&MainMenuScript::OnClickNewGame, 15}, Case{&MainMenuScript::OnClickContinue, 10}}) {
        MenuGame game;
        game.OpenMenu();
        (Menu().*c.tap)();
        EXPECT_TRUE(game.Active("Loading"));
        // Stops two frames short of the delay, then runs three more: for 15 seconds that is 898
        // frames with the menu still active and 901 with the gameplay scene in its place.
        game.Frames(static_cast<int>(c.seconds * 60) - 2);
        EXPECT_EQ(game.world.activeScene(), "MainMenu");
        game.Frames(3);
        EXPECT_EQ(game.world.activeScene(), "Game_Play");
    }
}

/// Seconds until the gameplay scene replaces the menu after OnOK, at `fps`.
double SecondsToLoad(MenuGame& game, int fps) {
    // Counts from the call itself, so a caller that has already run frames since OnOK must allow
    // for them. It gives up after 20 seconds of stepped time, well above the 8.3 a full bar takes,
    // and returns -1, which fails the callers' checks.
    const double frame = 1.0 / fps;
    for (int i = 0; i < fps * 20; ++i) {
        game.Frames(1, frame);
        if (game.world.activeScene() == "Game_Play") return (i + 1) * frame;
    }
    return -1;
}

TEST(MainMenu, TheLoadingBarFillsOverRealTimeAtAnyFrameRate) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        MenuGame game;
        game.OpenMenu();
        // Starting the load pauses the sound and replaces the main panel with the loading panel
        // within the call.
        Menu().OnOK();
        EXPECT_TRUE(game.AudioPaused());
        EXPECT_TRUE(game.Active("Loading"));
        EXPECT_FALSE(game.Active("Main"));
        // Two seconds in: a quarter of the bar, whatever the frame rate.
        game.Frames(2 * fps + 1, 1.0 / fps);
        const float fill = game.Object("Loading/Bar").GetComponent<engine::Image>()->fillAmount();
        // Two seconds at 0.12 per second fill 0.24 of the bar. The tolerance is about two frames
        // of filling: at 30 frames per second it is 0.0083, with 0.004 added per frame.
        EXPECT_NEAR(fill, 2 * MainMenuScript::kFillPerSecond, 0.25 / fps);
        EXPECT_EQ(game.Object("Loading/Percent").GetComponent<engine::Text>()->text, "<size=35>24%</size>");
        // The scene is ready long before; it waits for the full bar (1 / 0.12 s in all).
        const double rest = SecondsToLoad(game, fps);
        // The sum leaves out the extra frame run above; the tolerance of two and a half frames
        // covers it.
        EXPECT_NEAR(2 + rest, 1 / MainMenuScript::kFillPerSecond, 2.5 / fps);
    }
}

TEST(MainMenu, ASecondTapWhileLoadingStartsNothing) {
    MenuGame game;
    game.OpenMenu();
    Menu().OnOK();
    game.Frames(60);
    const float fill = game.Object("Loading/Bar").GetComponent<engine::Image>()->fillAmount();
    Menu().OnOK();
    game.Frames(1);
    EXPECT_GT(game.Object("Loading/Bar").GetComponent<engine::Image>()->fillAmount(), fill);
    // By now 61 frames have run, so about 8.33 less 1.02, or 7.32 seconds, remain. A second tap
    // that restarted the bar would need the full 8.33 and fail here.
    EXPECT_NEAR(SecondsToLoad(game, 60), 1 / MainMenuScript::kFillPerSecond - 61.0 / 60, 2.0 / 60);
}

TEST(MainMenu, ALoadThatNeverFinishesShowsTheErrorPanelWithAWayBack) {
    // Passing false leaves the gameplay scene out of the game, so the load can never complete
    // until AddLevelScene supplies it below.
    MenuGame game(false);
    game.OpenMenu();
    Menu().OnOK();
    // The timeout starts when the bar is full, not at the tap, so the frames for filling come
    // first: 60 / 0.12 is about 500, plus two to spare. The panel must still be hidden three
    // frames before the combined time and be shown one frame after it.
    const int toFull = static_cast<int>(60 / MainMenuScript::kFillPerSecond) + 2;
    game.Frames(toFull + static_cast<int>(MainMenuScript::kLoadTimeout * 60) - 3);
    EXPECT_FALSE(game.Active("LoadError"));
    game.Frames(4);
    EXPECT_TRUE(game.Active("LoadError"));
    EXPECT_TRUE(game.Logged("The scene \"Game_Play\" did not load"));

    // Going back has to undo everything OnOK did, including the loading state: while isLoading
    // holds, another OnOK starts nothing.
    Menu().OnLoadErrorBack();
    EXPECT_FALSE(game.Active("LoadError"));
    EXPECT_FALSE(game.Active("Loading"));
    EXPECT_TRUE(game.Active("Main"));
    EXPECT_FALSE(game.AudioPaused());
    EXPECT_FALSE(Menu().isLoading());
    game.AddLevelScene();
    Menu().OnOK();  // a fresh start works
    // More than 8 seconds shows that the bar began from empty again; a bar left full by the failed
    // attempt would let the scene in almost at once.
    EXPECT_GT(SecondsToLoad(game, 60), 8);
    EXPECT_EQ(game.world.activeScene(), "Game_Play");
}

} // namespace
} // namespace game
