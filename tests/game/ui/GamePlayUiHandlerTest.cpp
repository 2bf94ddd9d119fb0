/*
 * Drives the gameplay screen from its briefing through play, pause, completion, failure, restart
 * and the way back to the menu, and checks what each step leaves in the panels, time scale, audio,
 * events and saved values. A small JSON scene supplies the objects that GamePlay_UI_Handler refers
 * to, and a fixture opens it, dismisses the briefing and steps frames. The chosen slot, the rifle
 * and the targets left travel through static fields, while the mode, unlocks and cash go through
 * the store, so whatever creation reads has to be set before the scene is built. Delays are tested
 * by stopping shortly before and shortly after the moment they are due.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/damage/DamageManager.h"
#include "game/level/Game_Controller.h"
#include "game/menu/Guns_Selection.h"
#include "game/menu/MainMenuScript.h"
#include "game/state/GlobalScripts.h"
#include "game/state/HuntingRoad.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

// The gameplay screen: its panels, rifle models, labels, play controls and the level props.
constexpr const char* kScreen = R"([
  {"name": "GameController", "tag": "GameController", "components": [
    {"type": "GamePlay_UI_Handler",
     "successPanel": "/Success", "failedPanel": "/Failed", "pausedPanel": "/Paused", "loadingPanel": "/Loading",
     "ObjectivePanel": "/Objective", "ad_icons": "/Ads",
     "GunsModel": ["/Guns/Model0", "/Guns/Model1", "/Guns/Model2"],
     "DummyGuns": ["/Guns/Dummy0", "/Guns/Dummy1", "/Guns/Dummy2"],
     "GunsBolt": ["/Guns/Bolt0", "/Guns/Bolt1", "/Guns/Bolt2"],
     "hitText": "/Hit", "ScoreText": "/Score", "loadingimage": "/Loading/Bar",
     "kills": [2, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1],
     "failedText": "/Failed/Reason", "CrossHair_Image": "/Controls/CrossHair", "gameplay": "/Gameplay",
     "IntialObjects": ["/Intro"],
     "controllerObjects": ["/Controls", "/Controls/Pause", "/Controls/CrossHair"]},
    {"type": "GamePlayControls"},
    {"type": "Game_Controller",
     "helycopter": ["/Heli/H0", "/Heli/H1", "/Heli/H2", "/Heli/H3", "/Heli/H4", "/Heli/H5", "/Heli/H6", "/Heli/H7",
                    "/Heli/H8", "/Heli/H9", "/Heli/H10", "/Heli/H11", "/Heli/H12", "/Heli/H13", "/Heli/H14"]}]},
  {"name": "Player"},
  {"name": "Success", "active": false}, {"name": "Failed", "active": false, "children": [
    {"name": "Reason", "active": false, "components": [{"type": "Text", "text": "old"}]}]},
  {"name": "Paused", "active": false}, {"name": "Loading", "active": false, "children": [
    {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]}]},
  {"name": "Objective", "active": false}, {"name": "Ads"}, {"name": "Intro", "active": false},
  {"name": "Hit", "active": false}, {"name": "Score", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "+$"}]}, {"name": "Gameplay"},
  {"name": "Guns", "children": [{"name": "Model0"}, {"name": "Model1"}, {"name": "Model2"},
    {"name": "Dummy0"}, {"name": "Dummy1"}, {"name": "Dummy2"}, {"name": "Bolt0"}, {"name": "Bolt1"}, {"name": "Bolt2"}]},
  {"name": "Controls", "components": [{"type": "Canvas", "enabled": false}], "children": [
    {"name": "Pause"}, {"name": "CrossHair"}]},
  {"name": "Heli", "children": [
    {"name": "H0", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H1", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H2", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H3", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H4", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H5", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H6", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H7", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H8", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H9", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H10", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H11", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H12", "components": [{"type": "Animation", "enabled": false}, {"type": "AudioSource", "enabled": false}]},
    {"name": "H13", "components": [{"type": "AudioSource", "enabled": false}]},
    {"name": "H14", "components": [{"type": "AudioSource", "enabled": false}]}]}
])";

// Holds one TestGame per test, because gtest constructs a new fixture for each TEST_F. Slot, rifle
// and stored mode must be set before Open(), since building the screen and its first frame already
// use them. Tests that loop over cases build a TestGame of their own for each case instead.
class Screen : public ::testing::Test {
protected:
    /// Builds the screen (as the gameplay scene "Game_Play") and runs its first frame.
    GamePlay_UI_Handler& Open() {
        // Both scenes are registered under their names because restart, next and home load by
        // name; without "MainMenu" the tests that leave the screen would have nowhere to go.
        game.RegisterScene("Game_Play", 5, kScreen);
        game.RegisterScene("MainMenu", 0, R"([{"name": "Menu"}])");
        game.world.LoadSceneNow("Game_Play");
        game.Frames(1);
        return handler();
    }
    // Reads the static instance on each call instead of keeping a reference, so after a restart
    // the tests talk to the handler of the reloaded screen. It is dereferenced unchecked, so a
    // screen must be open.
    GamePlay_UI_Handler& handler() { return *GamePlay_UI_Handler::instance; }
    /// Dismisses the objective panel: play starts.
    void Play() {
        // The extra frame counts towards later waits: after Play() the world is already 1/60 s
        // past the dismissal.
        handler().OnObjectiveOk();
        game.Frames(1);
    }
    // Converts seconds to frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame, so a product that lands a hair under 84 still gives 84 and not 83. These are seconds
    // of frames stepped; world time passes more slowly while the time scale is below 1.
    void Seconds(double seconds) { game.Frames(static_cast<int>(seconds * 60 + 0.5)); }
    float TimeScale() { return game.world.time().timeScale(); }
    const engine::Text& reason() { return *game.Object("Failed/Reason").GetComponent<engine::Text>(); }
    float fill() { return game.Object("Loading/Bar").GetComponent<engine::Image>()->fillAmount(); }
    // The scene authors all fifteen sources disabled, so an enabled one means that the screen
    // started that helicopter.
    bool HelicopterSounds(int k) {
        return game.Object(("Heli/H" + std::to_string(k)).c_str()).GetComponent<engine::AudioSource>()->enabled();
    }

    test::TestGame game;
};

// ---- Level start --------------------------------------------------------------------------

TEST_F(Screen, CreationShowsTheChosenRifleAndTheObjectiveAndCountsTheLevelsTargets) {
    // Index 2 is the last of the three rifles, so a screen that simply left the first model
    // showing would fail. All nine objects are authored active, which means the loop also proves
    // that the other six were hidden.
    Guns_Selection::g_no = 2;
    GlobalScripts::CurrLevelIndex = 5;
    Open();
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(game.Active(("Guns/Model" + n).c_str()), i == 2) << i;
        EXPECT_EQ(game.Active(("Guns/Dummy" + n).c_str()), i == 2) << i;
        EXPECT_EQ(game.Active(("Guns/Bolt" + n).c_str()), i == 2) << i;
    }
    EXPECT_TRUE(game.Active("Objective"));
    // Entry 5 of "kills" is 3 while its neighbours are 1, so reading the table one place off would
    // show here.
    EXPECT_EQ(GlobalScripts::totalEnemy, 3);
}

// The chosen level's placed targets (active or not, at any depth; civilians are no targets)
// replace the per-slot table's count before the first frame; a level that places none keeps it.
TEST(ScreenTargets, ThePlacedTargetsOfTheChosenLevelReplaceTheTablesCount) {
    // The table disagrees with the placed targets on purpose. "/A" holds three DamageManagers, one
    // of them inactive and two nested in a group, against a table entry of 5; "/B" holds none, so
    // its entry 2 stands; "/C" is entry 15 of all_Levels and holds one.
    constexpr const char* kLevels = R"([
      {"name": "GameController", "components": [
        {"type": "Game_Controller", "all_Levels": ["/A", "/B", "/B", "/B", "/B", "/B", "/B", "/B", "/B", "/B", "/B",
                                                   "/B", "/B", "/B", "/B", "/C"]},
        {"type": "GamePlay_UI_Handler", "kills": [5, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}]},
      {"name": "A", "active": false, "children": [
        {"name": "T1", "components": [{"type": "DamageManager"}]},
        {"name": "Group", "children": [{"name": "T2", "active": false, "components": [{"type": "DamageManager"}]},
                                       {"name": "T3", "components": [{"type": "DamageManager"}]}]},
        {"name": "Civilian", "children": [{"name": "Body", "components": [{"type": "Hit_Civilian"}]}]}]},
      {"name": "B", "active": false, "children": [{"name": "Prop"}]},
      {"name": "C", "active": false, "children": [{"name": "T", "components": [{"type": "DamageManager"}]}]}
    ])";
    struct Case {
        int mode, slot, targets;
    };
    // Mode 1 uses the slot as the level index and other modes add 15. So {1, 0} picks "/A" with 3
    // targets, {1, 1} picks "/B" and falls back to kills[1] = 2, and {2, 0} picks entry 15, "/C",
    // with 1 target although kills[0] is 5.
    for (const Case& c : {Case{1, 0, 3}, Case{1, 1, 2}, Case{2, 0, 1}}) {
        test::TestGame game;
        game.store.SetInt("Mode", c.mode);
        GlobalScripts::CurrLevelIndex = c.slot;
        game.Build(kLevels);
        game.Frames(1);
        EXPECT_EQ(GlobalScripts::totalEnemy, c.targets) << "mode " << c.mode << " slot " << c.slot;
    }
}

TEST_F(Screen, BeforeTheFirstFrameTheBriefingIsUpThePlayControlsHiddenAndTheStartReported) {
    GlobalScripts::CurrLevelIndex = 4;
    Open();
    // The scene authors "Ads" active and "Intro" inactive, so these two checks can pass only if
    // opening the screen switched both.
    EXPECT_FALSE(game.Active("Ads"));
    EXPECT_TRUE(game.Active("Intro"));
    EXPECT_TRUE(game.Active("Controls"));  // entry 0 is left as authored
    EXPECT_FALSE(game.Object("Controls").GetComponent<engine::Canvas>()->enabled());
    EXPECT_FALSE(game.Active("Controls/Pause"));
    EXPECT_FALSE(game.Active("Controls/CrossHair"));
    // Compares the whole list, so a second event of any kind during the opening would fail too.
    EXPECT_EQ(game.EventNames(), std::vector<std::string>{"level_started_Level_Started_4"});
}

TEST_F(Screen, DismissingTheObjectiveStartsPlayAndTheOpeningFollowsOneAndAHalfSecondsLater) {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::timeOver = true;  // carried over from a level that ended by time-up
    Open();
    Play();
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_FALSE(game.Active("Objective"));
    EXPECT_FALSE(game.Active("Intro"));
    EXPECT_TRUE(game.Active("Ads"));
    EXPECT_TRUE(game.Object("Controls").GetComponent<engine::Canvas>()->enabled());
    EXPECT_TRUE(game.Active("Controls/Pause"));
    EXPECT_TRUE(game.Active("Controls/CrossHair"));
    // With the frame that Play() ran, this stands at 85 frames, about 1.42 s after the dismissal.
    // The 12 frames further down bring it to about 1.62 s, so the two groups of checks lie on
    // either side of the 1.5 s mark.
    Seconds(1.4);
    EXPECT_TRUE(game.Active("Gameplay"));
    EXPECT_FALSE(HelicopterSounds(12));
    Seconds(0.2);
    EXPECT_FALSE(game.Active("Gameplay"));
    for (int k = 0; k < 15; ++k) EXPECT_EQ(HelicopterSounds(k), k == 12) << "helicopter " << k;
    // H12 is the one helicopter authored with an Animation, and it starts disabled, so slot 0 is
    // the case that can show the animation being switched on together with the sound.
    EXPECT_TRUE(game.Object("Heli/H12").GetComponent<engine::Animation>()->enabled());
}

TEST_F(Screen, EachSlotStartsTheHelicopterTwelveSlotsOnRoundFifteen) {
    // The helicopter is (slot + 12) modulo 15: slot 2 gives 14, slot 3 gives 15 and wraps to 0,
    // slot 9 gives 21 and wraps to 6, slot 14 gives 26 and wraps to 11. Slots 2 and 3 stand on the
    // two sides of the wrap.
    const std::pair<int, int> slotToHelicopter[] = {{0, 12}, {2, 14}, {3, 0}, {9, 6}, {14, 11}};
    for (const auto& [slot, helicopter] : slotToHelicopter) {
        test::TestGame fresh;
        GlobalScripts::CurrLevelIndex = slot;
        fresh.Build(kScreen);
        fresh.Frames(1);
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        // 100 frames are about 1.67 s, past the 1.5 s after which the opening follows.
        fresh.Frames(100);
        for (int k = 0; k < 15; ++k) {
            const bool on = fresh.Object(("Heli/H" + std::to_string(k)).c_str()).GetComponent<engine::AudioSource>()->enabled();
            EXPECT_EQ(on, k == helicopter) << "slot " << slot << ", helicopter " << k;
        }
    }
}

// ---- Completion ---------------------------------------------------------------------------

TEST_F(Screen, CompletionWaitsForTheLastTargetThenUnlocksTheNextSlotThreeSecondsLater) {
    // Mode 1 makes "Unlocked" the key that the completion writes; with another mode it would be
    // "Unlocked2".
    game.store.SetInt("Mode", 1);
    GlobalScripts::CurrLevelIndex = 0;  // two targets
    Open();
    Play();
    // The test plays the part of a target's death: it lowers the count first and then reports it.
    // One of two targets is left here, so the call must change nothing, even after 5 s.
    GlobalScripts::totalEnemy -= 1;
    handler().Complete_level();
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_TRUE(game.Active("Player"));
    Seconds(5);
    EXPECT_FALSE(game.Active("Success"));

    GlobalScripts::totalEnemy -= 1;
    game.world.time().SetTimeScale(0.3f);  // a kill slows time...
    handler().Complete_level();
    EXPECT_FLOAT_EQ(TimeScale(), 1);  // ...and completion sets it back
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_FALSE(game.Active("Player"));
    // 2.9 s and then 0.2 s more bracket the 3 s wait. The missing key before it shows that the
    // unlock is saved when the panel comes up, not at the last kill, so leaving in between saves
    // nothing.
    Seconds(2.9);
    EXPECT_FALSE(game.Active("Success"));
    EXPECT_FALSE(game.store.HasKey("Unlocked"));
    Seconds(0.2);
    EXPECT_TRUE(game.Active("Success"));
    EXPECT_EQ(game.store.GetInt("Unlocked"), 1);
    // The success panel slows the world to a thousandth, so later waits in world time would hardly
    // move unless something puts the speed back.
    EXPECT_FLOAT_EQ(TimeScale(), 0.001f);
    EXPECT_TRUE(game.AudioPaused());
    EXPECT_EQ(game.CountEvent("level_started_GP_Success_0"), 1u);
}

TEST_F(Screen, ATargetDeathBelowZeroCompletesAgainButTheLevelEndsOnce) {
    GlobalScripts::CurrLevelIndex = 1;  // one target
    Open();
    Play();
    GlobalScripts::totalEnemy -= 1;
    handler().Complete_level();
    Seconds(3.1);
    GlobalScripts::totalEnemy -= 1;  // -1: the completion acts again
    handler().Complete_level();
    // The success panel had left the speed at 0.001. The second completion sets it back to 1
    // although the level has ended, and what must not repeat is the end itself, which the event
    // count below checks once the second wait is over.
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    Seconds(3.1);
    EXPECT_EQ(game.CountEvent("level_started_GP_Success_1"), 1u);
    EXPECT_EQ(game.store.GetInt("Unlocked2"), 0);  // slot 1 was not the highest open slot
}

// One completion: the mode stored when the wait ends, the slot played, the unlock value saved
// beforehand and the value expected afterwards. Mode 1 saves under "Unlocked", any other under
// "Unlocked2".
struct UnlockCase {
    int mode;
    int slot;
    int stored;
    int expected;
};

TEST_F(Screen, CompletionAdvancesTheUnlockKeyOfTheModeStoredAtThatMoment) {
    // An unlock advances only when the slot equals the stored value: 5 with 5 stored gives 6,
    // while slot 5 with 9 stored is a replay and stays 9. Slot 14 is the last, so 14 stays 14. The
    // row with mode 0 goes to "Unlocked2", the same as mode 2.
    const UnlockCase cases[] = {
        {2, 5, 5, 6}, {2, 5, 9, 9}, {2, 14, 14, 14}, {1, 7, 7, 8}, {1, 3, 7, 7}, {0, 0, 0, 1},
    };
    for (const UnlockCase& c : cases) {
        test::TestGame fresh;
        const char* key = c.mode == 1 ? "Unlocked" : "Unlocked2";
        const char* other = c.mode == 1 ? "Unlocked2" : "Unlocked";
        fresh.store.SetInt(key, c.stored);
        fresh.store.SetInt("Mode", c.mode == 1 ? 2 : 1);  // changed before the completion decides
        GlobalScripts::CurrLevelIndex = c.slot;
        fresh.Build(kScreen);
        fresh.Frames(1);
        // Clears the targets directly, without dismissing the briefing, because only the
        // completion and its unlock matter here.
        GlobalScripts::totalEnemy = 0;
        GamePlay_UI_Handler::instance->Complete_level();
        // The mode that counts is set after Complete_level() but before its 3 s are over; 200
        // frames are about 3.33 s. A handler that picked the key at the last kill would write the
        // other one and fail both checks.
        fresh.store.SetInt("Mode", c.mode);
        fresh.Frames(200);
        EXPECT_EQ(fresh.store.GetInt(key), c.expected) << "mode " << c.mode << ", slot " << c.slot;
        EXPECT_FALSE(fresh.store.HasKey(other)) << "mode " << c.mode << ", slot " << c.slot;
    }
}

TEST_F(Screen, AHuntingLevelKeepsItsOwnUnlockReportsAndRoadBack) {
    // Runs under both modes because a hunting level must ignore the stored mode, which would
    // otherwise choose between the two mission keys.
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        test::TestGame fresh;
        fresh.store.SetInt("Mode", mode);
        // All three unlock values equal the slot played, 3, so whichever key the completion
        // advances becomes 4. That makes a write to a mission key visible below.
        fresh.store.SetInt("Unlocked", 3);
        fresh.store.SetInt("Unlocked2", 3);
        fresh.store.SetInt(HuntingRoad::kUnlockKey, 3);
        GlobalScripts::CurrLevelIndex = 3;
        // These two flags are static and outlive a TestGame, so the first pass would leave
        // ReturnToChoice true and the second could pass without the handler setting it.
        MainMenuScript::NextLevel = false;
        HuntingRoad::ReturnToChoice = false;
        fresh.RegisterScene("MainMenu", 0, R"([{"name": "Menu"}])");
        // The screen is the usual one plus one object that carries a LevelsContoller, and that
        // addition is what turns it into a hunting level. Adding it to the parsed JSON keeps
        // kScreen as the single description of the screen.
        nlohmann::json scene = nlohmann::json::parse(kScreen);
        scene.push_back({{"name", "Hunting"}, {"components", {{{"type", "LevelsContoller"}}}}});
        fresh.Build(scene.dump().c_str());
        fresh.Frames(1);
        ASSERT_TRUE(GamePlay_UI_Handler::HuntingLevel());
        GlobalScripts::totalEnemy = 0;
        GamePlay_UI_Handler::instance->Complete_level();
        fresh.Frames(200);
        EXPECT_EQ(fresh.store.GetInt(HuntingRoad::kUnlockKey), 4);
        EXPECT_EQ(fresh.store.GetInt("Unlocked"), 3) << "no mission slot opens";
        EXPECT_EQ(fresh.store.GetInt("Unlocked2"), 3);
        EXPECT_EQ(fresh.CountEvent("level_started_Level_Started_Hunting_3"), 1u);
        EXPECT_EQ(fresh.CountEvent("level_started_GP_Success_Hunting_3"), 1u);
        EXPECT_EQ(fresh.CountEvent("level_started_GP_Success_3"), 0u);
        GamePlay_UI_Handler::instance->OnTapNext();
        EXPECT_TRUE(HuntingRoad::ReturnToChoice);
        EXPECT_FALSE(MainMenuScript::NextLevel) << "not the mission road's mode choice";
        fresh.Frames(1);
        EXPECT_EQ(fresh.world.activeScene(), "MainMenu");
        // The answer follows the loaded scene: once the menu has replaced the level there is no
        // hunting level any more.
        EXPECT_FALSE(GamePlay_UI_Handler::HuntingLevel());
    }
    // Puts the static flag back so that a later test in this process does not start with a pending
    // return to the hunting choice.
    HuntingRoad::ReturnToChoice = false;
}

// ---- Failure, and the level ending once ----------------------------------------------------

TEST_F(Screen, FailureShowsTheFailedPanelWithAnEmptyReasonAndFreezesTheWorld) {
    GlobalScripts::CurrLevelIndex = 6;
    Open();
    Play();
    handler().Level_Failed();
    // Failure slows the world to 0.0001, ten times slower than pause and success, so the value
    // also tells which of them set it last.
    EXPECT_FLOAT_EQ(TimeScale(), 0.0001f);
    EXPECT_TRUE(game.Active("Failed"));
    EXPECT_TRUE(game.Active("Failed/Reason"));
    // The scene authors this text as "old" and its object inactive, so the failure must both show
    // the object and clear the words.
    EXPECT_EQ(reason().text, "");
    EXPECT_TRUE(game.AudioPaused());
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_6"), 1u);
    EXPECT_TRUE(GlobalScripts::GameStarted);  // failure leaves the clock flags as they were
    EXPECT_FALSE(GlobalScripts::timeOver);
}

TEST_F(Screen, ASecondFailureShowsNoSecondPanelAndSendsNoSecondEvent) {
    Open();
    Play();
    handler().Level_Failed();
    game.Object("Failed").SetActive(false);  // e.g. the player left the panel for the restart bar
    handler().Level_Failed();
    // The panel was hidden by hand just above, so a second failure that got through would bring it
    // back and be seen here.
    EXPECT_FALSE(game.Active("Failed"));
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_0"), 1u);
    EXPECT_TRUE(handler().levelEnded());
}

TEST_F(Screen, AFailureAfterTheSuccessPanelChangesNothing) {
    GlobalScripts::CurrLevelIndex = 1;
    Open();
    Play();
    GlobalScripts::totalEnemy = 0;
    handler().Complete_level();
    Seconds(3.1);
    ASSERT_TRUE(game.Active("Success"));
    handler().Level_Failed();
    EXPECT_FALSE(game.Active("Failed"));
    // Still the speed of the success panel, not the 0.0001 that a failure would have set.
    EXPECT_FLOAT_EQ(TimeScale(), 0.001f);
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_1"), 0u);
}

TEST_F(Screen, ACompletionWhoseWaitEndsAfterAFailureSavesNoUnlockAndShowsNoSuccess) {
    game.store.SetInt("Mode", 1);
    GlobalScripts::CurrLevelIndex = 1;
    Open();
    Play();
    GlobalScripts::totalEnemy = 0;
    handler().Complete_level();  // the last kill
    Seconds(1);
    handler().Level_Failed();    // the civilian shot just before it fails the level 2.8 s after the hit
    // The failure had nearly stopped the world. At speed 1 the next 3 s carry the completion's
    // wait past its end, 1 + 3 = 4 s after the last kill, so the checks see what it does when it
    // ends and not merely a wait that is still running.
    game.world.time().SetTimeScale(1);
    Seconds(3);
    EXPECT_FALSE(game.Active("Success"));
    EXPECT_TRUE(game.Active("Failed"));
    EXPECT_FALSE(game.store.HasKey("Unlocked"));
    EXPECT_EQ(game.CountEvent("level_started_GP_Success_1"), 0u);
}

TEST_F(Screen, FailTextHidesTheCrossHairAndFailWaitHidesTheReasonAfterFailing) {
    Open();
    Play();
    handler().Lev_Fail_Text();
    EXPECT_FALSE(game.Active("Controls/CrossHair"));
    EXPECT_TRUE(game.Object("Failed/Reason").activeSelf());  // its panel is not up yet
    EXPECT_EQ(reason().text, "");
    // Failing shows the reason object, as the plain failure test checks, so this call has to hide
    // it after failing; in the other order the reason would be left on the panel.
    handler().Lev_Fail_Wait();
    EXPECT_TRUE(game.Active("Failed"));
    EXPECT_FALSE(game.Active("Failed/Reason"));
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_0"), 1u);
}

// ---- Pause ----------------------------------------------------------------------------------

TEST_F(Screen, PauseSlowsTheWorldToAThousandthAndResumeGivesItBack) {
    GlobalScripts::CurrLevelIndex = 3;
    Open();
    Play();
    handler().OnTapPause();
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_TRUE(game.Active("Paused"));
    EXPECT_TRUE(game.AudioPaused());
    EXPECT_FALSE(game.Active("Ads"));
    EXPECT_FLOAT_EQ(TimeScale(), 0.001f);  // not 0: the world keeps moving at a thousandth
    EXPECT_EQ(game.CountEvent("level_started_GP_Pause_3"), 1u);
    handler().OnTapResume();
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(game.Active("Paused"));
    EXPECT_FALSE(game.AudioPaused());
    EXPECT_TRUE(game.Active("Ads"));
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(Screen, GoingToTheBackgroundInPlayPausesOnceAndStaysPausedOnReturn) {
    Open();
    game.world.SendApplicationPause(true);  // during the briefing: nothing to pause
    EXPECT_FALSE(game.Active("Paused"));
    Play();
    game.world.SendApplicationPause(true);
    EXPECT_TRUE(game.Active("Paused"));
    EXPECT_FLOAT_EQ(TimeScale(), 0.001f);
    game.world.SendApplicationPause(false);
    game.world.SendApplicationPause(true);
    EXPECT_TRUE(game.Active("Paused")) << "the player resumes, not the return";
    // Three pause signals were sent: one in the briefing, one in play and one while already
    // paused. Just the one in play counts.
    EXPECT_EQ(game.CountEvent("level_started_GP_Pause_0"), 1u);
}

// ---- Leaving ----------------------------------------------------------------------------------

TEST_F(Screen, NextReturnsToTheMenuAtTheModeChoice) {
    game.store.SetInt("Unlocked", 4);
    Open();
    // Sets the speed the success panel leaves behind, so that the check for 1 proves OnTapNext()
    // restores it. A menu loaded at 0.001 would hardly move.
    game.world.time().SetTimeScale(0.001f);
    handler().OnTapNext();
    EXPECT_TRUE(MainMenuScript::NextLevel);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_TRUE(game.Logged("Unlock Levevels NO Main End4"));
    // The load takes effect in the next frame, so the active scene can be checked only after one
    // has run.
    game.Frames(1);
    EXPECT_EQ(game.world.activeScene(), "MainMenu");
}

TEST_F(Screen, HomeAndRestartFromSuccessLoadAtOnceAtNormalSpeed) {
    Open();
    // The kill count is static and survives a scene load, so leaving the level must clear it by
    // hand or the next level would begin with these three.
    DamageManager::KilledAnimal = 3;
    game.world.time().SetTimeScale(0.001f);
    handler().OnTapRestart_Success();
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    game.Frames(1);
    // The name is the same before and after a restart, so this check alone proves little; the
    // second start event below is what shows that the scene was really loaded again.
    EXPECT_EQ(game.world.activeScene(), "Game_Play");
    EXPECT_EQ(game.CountEvent("level_started_Level_Started_0"), 2u);  // a fresh screen started
    game.world.time().SetTimeScale(0.001f);
    DamageManager::KilledAnimal = 2;
    handler().OnTapHome();
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_FALSE(MainMenuScript::NextLevel);
    game.Frames(1);
    EXPECT_EQ(game.world.activeScene(), "MainMenu");
}

TEST_F(Screen, RestartFillsTheBarInFourSecondsAndReloadsHalfASecondLater) {
    Open();
    Play();
    handler().Level_Failed();
    DamageManager::KilledAnimal = 4;
    handler().OnTapRestart();
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_FALSE(game.Active("Failed"));
    EXPECT_TRUE(game.Active("Loading"));
    EXPECT_TRUE(handler().loading);
    // Two of the bar's four seconds, so half full.
    Seconds(2);
    EXPECT_NEAR(fill(), 0.5f, 0.01f);
    EXPECT_TRUE(game.AudioPaused());
    // Now 4.1 s after the tap: the bar is full and "loading" is already off, yet the panel stays
    // up and no new start is reported. The 0.5 s further down reaches 4.6 s, past the reload due
    // at 4.5 s.
    Seconds(2.1);  // full at 4 s; the reload waits another half second
    EXPECT_EQ(fill(), 1);
    EXPECT_FALSE(handler().loading);
    EXPECT_TRUE(game.Active("Loading"));
    EXPECT_EQ(game.CountEvent("level_started_Level_Started_0"), 1u);
    Seconds(0.5);
    EXPECT_EQ(game.CountEvent("level_started_Level_Started_0"), 2u);
    EXPECT_FALSE(game.AudioPaused());
    // The reloaded scene comes up as authored, with this panel hidden, so the restart need not
    // hide it itself.
    EXPECT_FALSE(game.Active("Loading"));
}

// Pausing and restarting in the 3 s between the last kill and the success panel: the pending
// completion must not set the world to a thousandth over the loading bar (the reload would take
// about 4,000 s), and nothing else may end the level while the bar fills.
TEST_F(Screen, RestartBeforeAPendingCompletionReloadsOnTimeAndNeverShowsSuccess) {
    GlobalScripts::CurrLevelIndex = 1;  // one target
    Open();
    Play();
    GlobalScripts::totalEnemy -= 1;
    handler().Complete_level();
    Seconds(1);
    handler().OnTapPause();
    handler().OnTapRestart();
    // Four seconds after the last kill, so the completion's wait has run out under the loading
    // bar. The speed still being 1 shows that it did not act.
    Seconds(3);
    EXPECT_FALSE(game.Active("Success"));
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    handler().Level_Failed();  // e.g. the timer running out meanwhile
    // Slows the world on purpose while the bar fills. If the bar or the reload ran on world time,
    // the 1.6 s below would hardly move them; on real time they reach 3 + 1.6 = 4.6 s, past the
    // 4.5 s of the reload.
    game.world.time().SetTimeScale(0.001f);
    EXPECT_FALSE(game.Active("Failed"));
    Seconds(1.6);  // the bar is full after 4 s of real time and the reload half a second later
    EXPECT_EQ(game.CountEvent("level_started_Level_Started_1"), 2u);
    EXPECT_EQ(game.CountEvent("level_started_GP_Success_1"), 0u);
    // No mode is stored, which counts as mode 2, so "Unlocked2" is the key that a completion would
    // have written.
    EXPECT_FALSE(game.store.HasKey("Unlocked2"));
}

TEST_F(Screen, RestartWithNoPanelOpenKeepsTheLoadingPanelHiddenButStillReloads) {
    Open();
    handler().OnTapRestart();
    EXPECT_FALSE(game.Active("Loading"));
    // 4.4 s and then 4.6 s bracket the reload at 4 + 0.5 s: it keeps its timing even though no
    // loading panel is shown.
    Seconds(4.4);
    EXPECT_EQ(game.CountEvent("level_started_Level_Started_0"), 1u);
    Seconds(0.2);
    EXPECT_EQ(game.CountEvent("level_started_Level_Started_0"), 2u);
    EXPECT_FALSE(game.Active("Loading"));
}

// ---- Hit labels and cash --------------------------------------------------------------------

TEST_F(Screen, ShotScoresPayCashAndEachHidesTheLabelsTwoAndAHalfSecondsLater) {
    Open();
    Play();
    handler().HeadShotScore();
    EXPECT_TRUE(game.Active("Hit"));
    EXPECT_TRUE(game.Active("Score"));
    // The label keeps its "+$" prefix and gets the amount appended. The later "+$3000" shows that
    // the old amount is replaced and not added to, which would read "+$5003000".
    const engine::Text& paid = *game.Object("Score").GetComponent<engine::Text>();
    EXPECT_EQ(paid.text, "+$500");
    Seconds(1);
    handler().HeadShotScore();
    // The first hide is due at 2.5 s and the second at 3.5 s. At 2.6 s the labels are gone,
    // although the second shot was scored just 1.6 s ago.
    Seconds(1.6);  // 2.6 s after the first: its hide is not cancelled by the second
    EXPECT_FALSE(game.Active("Hit"));
    EXPECT_FALSE(game.Active("Score"));
    EXPECT_EQ(game.store.GetInt("Coins"), 1000);
    handler().BodyShotScore();
    EXPECT_EQ(game.store.GetInt("Coins"), 4000);
    EXPECT_EQ(paid.text, "+$3000");
}

TEST_F(Screen, CashHoldsAtTheLargestValue) {
    // The body shot's 3000 is more than the 100 left below the limit, so a plain int addition
    // would overflow; the saved amount must stop at the limit.
    game.store.SetInt("Coins", std::numeric_limits<int>::max() - 100);
    Open();
    handler().BodyShotScore();
    EXPECT_EQ(game.store.GetInt("Coins"), std::numeric_limits<int>::max());
}

TEST_F(Screen, HitTextOffHidesTheLabelsLater) {
    Open();
    // Shows the labels by hand so that no score starts a hide of its own and the one from
    // hitText_Off() is tested alone, at 2.4 s and 2.6 s around its 2.5 s.
    game.Object("Hit").SetActive(true);
    game.Object("Score").SetActive(true);
    handler().hitText_Off();
    Seconds(2.4);
    EXPECT_TRUE(game.Active("Hit"));
    Seconds(0.2);
    EXPECT_FALSE(game.Active("Hit"));
    EXPECT_FALSE(game.Active("Score"));
}

TEST_F(Screen, TheMouseIsCapturedOnlyInPlayAndPauseKeysPauseAndResume) {
    engine::Input& input = engine::Input::Of(game.world);
    // Feeds the press and the release before a frame runs, so the screen must notice a tap that is
    // already over when its frame step comes. The parameters are auto because each lambda has a
    // type of its own.
    const auto press = [&](auto feedDown, auto feedUp) {
        feedDown();
        feedUp();
        game.Frames(2);
    };
    const auto key = [&](engine::Key k) { press([&] { input.KeyDown(k); }, [&] { input.KeyUp(k); }); };
    const auto pad = [&](engine::PadButton b) { press([&] { input.PadButtonDown(b); }, [&] { input.PadButtonUp(b); }); };

    Open();
    EXPECT_FALSE(input.mouseCaptureWanted()) << "the briefing is up: the cursor is free";
    key(engine::Key::Escape);
    EXPECT_FALSE(game.Active("Paused")) << "no pause from the briefing";
    Play();
    game.Frames(1);
    // Wanting the capture is the screen's request and being captured is the resulting state, so
    // both are checked once play has begun.
    EXPECT_TRUE(input.mouseCaptureWanted());
    EXPECT_TRUE(input.mouseCaptured());

    // Each row: the control, then whether the pause panel is up after it.
    const std::vector<std::pair<std::function<void()>, bool>> rows = {
        {[&] { key(engine::Key::Escape); }, true},        {[&] { key(engine::Key::Escape); }, false},
        {[&] { key(engine::Key::P); }, true},             {[&] { key(engine::Key::P); }, false},
        {[&] { pad(engine::PadButton::Start); }, true},   {[&] { pad(engine::PadButton::B); }, false},
        {[&] { pad(engine::PadButton::B); }, false},  // B in play is not a pause
    };
    // The rows run in order on one screen and each starts from the state the last one left, so
    // they cannot be reordered freely. Escape and P toggle the pause; Start opens it and B closes
    // it, while the second B comes in play and must do nothing.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].first();
        EXPECT_EQ(game.Active("Paused"), rows[i].second) << "row " << i;
        EXPECT_EQ(input.mouseCaptureWanted(), !rows[i].second) << "row " << i << ": a panel frees the cursor";
        EXPECT_FLOAT_EQ(TimeScale(), rows[i].second ? GamePlay_UI_Handler::kPausedTimeScale : 1.0f) << "row " << i;
    }

    // A failed level also frees the cursor, since its panel has to be clicked, and the pause key
    // must not lay a second panel over it.
    handler().Level_Failed();
    game.Frames(1);
    EXPECT_FALSE(input.mouseCaptureWanted());
    key(engine::Key::Escape);
    EXPECT_FALSE(game.Active("Paused")) << "the failed panel stays; Escape does not pause over it";
}

} // namespace
} // namespace game
