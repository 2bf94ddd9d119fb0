/*
 * Checks the small report behaviours that sit beside a panel's Button and send one analytics event
 * per tap, tagged with the current level slot. Each test builds a scene from JSON and, where it
 * needs the behaviours running, ticks one frame so that they can find and hook their Button. Taps
 * then go through onClick directly or through the UI system at a screen point. The later tests
 * check that the report and the screen action on the same button do not depend on each other, and
 * that a misspelt operation stops the scene from loading.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlayButton.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

struct ReportCase {
    const char* behaviour;
    const char* event;
};

TEST(PanelButtonReports, EachButtonReportsItsOwnEventWithTheSlotOnEveryTap) {
    const ReportCase cases[] = {
        {"Success_Home", "GP_Success_Home"},   {"Success_Next", "GP_Success_Next"},
        {"Success_Restart", "GP_Success_Restart"}, {"Fail_Home", "GP_Fail_Home"},
        {"Fail_Restart", "GP_Fail_Restart"},   {"pause_Home", "GP_Pause_Home"},
        {"pause_restart", "GP_Pause_Restart"}, {"pause_resume", "GP_Pause_Resume"},
    };
    for (const ReportCase& c : cases) {
        test::TestGame game;
        GlobalScripts::CurrLevelIndex = 4;
        // The object holds a bare Button here, and the behaviour under test is appended to its
        // component list below, so one template serves all eight cases.
        nlohmann::json objects = nlohmann::json::parse(R"([{"name": "Button", "components": [{"type": "Button"}]}])");
        objects[0]["components"].push_back({{"type", c.behaviour}});
        engine::SceneLoader::Build(game.world, objects);
        game.Frames(1);
        auto* button = game.Object("Button").GetComponent<engine::Button>();
        // The frame above has already run the behaviour's start code, so an empty list shows that
        // starting up reports nothing by itself.
        EXPECT_TRUE(game.analytics.events().empty()) << c.behaviour;
        // Two taps must give two events, which a listener that removed itself after its first call
        // would fail.
        button->onClick.Invoke();
        button->onClick.Invoke();
        const std::string name = c.event;
        // The slot is the event's suffix: "Success_Home" at slot 4 gives
        // "level_started_GP_Success_Home_4", once per tap.
        EXPECT_EQ(game.EventNames(), (std::vector<std::string>{"level_started_" + name + "_4", "level_started_" + name + "_4"}))
            << c.behaviour;
        EXPECT_TRUE(game.Logged("Analytics: logLevelStarted:" + name + ":4")) << c.behaviour;
    }
}

TEST(PanelButtonReports, WithoutAButtonTheReportFailsAtStartAndTheScreenActionStillWorks) {
    test::TestGame game;
    game.Build(R"([
      {"name": "Screen", "components": [{"type": "GamePlay_UI_Handler", "pausedPanel": "/Paused"}]},
      {"name": "Paused", "active": false},
      {"name": "Lonely", "components": [{"type": "Success_Next"}]},
      {"name": "Pause", "components": [{"type": "RectTransform"}, {"type": "Button"},
                                       {"type": "GamePlayButton", "operation": "OnTapPause"}]}
    ])");
    game.Frames(1);
    EXPECT_TRUE(game.Logged("/Lonely: GP_Success_Next report needs a Button on its object"));
    game.Object("Pause").GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(game.Active("Paused"));
    // The comparison covers the whole event list, so it also shows that the Button-less report on
    // Lonely sent nothing.
    EXPECT_EQ(game.EventNames(), (std::vector<std::string>{"level_started_Level_Started_0", "level_started_GP_Pause_0"}));
}

TEST(PanelButtonReports, TheReportAndTheScreenActionRunOnTheSameTap) {
    test::TestGame game;
    GlobalScripts::CurrLevelIndex = 4;
    game.RegisterScene("MainMenu", 0, R"([{"name": "Menu"}])");
    game.Build(R"([
      {"name": "Screen", "components": [{"type": "GamePlay_UI_Handler"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [{"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                                                     {"type": "GamePlayButton", "operation": "OnTapNext"}, {"type": "Success_Next"}]}]}
    ])");
    game.Frames(1);
    // The tap goes through the UI system at a screen point instead of invoking onClick, which is
    // why this button gets a canvas, a rect and an image.
    engine::UiSystem::Of(game.world).Tap({640, 360});
    // The report is counted before another frame runs, so it must go out with the tap itself. The
    // new scene is looked for only after the next frame.
    EXPECT_EQ(game.CountEvent("level_started_GP_Success_Next_4"), 1u);
    game.Frames(1);
    EXPECT_EQ(game.world.activeScene(), "MainMenu");
}

TEST(GamePlayButton, AnUnknownOperationIsASceneErrorNamingTheField) {
    test::TestGame game;
    try {
        game.Build(R"([{"name": "B", "components": [{"type": "Button"}, {"type": "GamePlayButton", "operation": "OnTapPaws"}]}])");
        FAIL() << "the scene loaded";
    } catch (const engine::FieldError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("/B"), std::string::npos) << message;
        EXPECT_NE(message.find("operation"), std::string::npos) << message;
        EXPECT_NE(message.find("\"OnTapPaws\""), std::string::npos) << message;
        // "OnTapPaws" does not contain "OnTapPause", so this match can only come from the message
        // offering the valid name.
        EXPECT_NE(message.find("OnTapPause"), std::string::npos) << message;
    }
}

} // namespace
} // namespace game
