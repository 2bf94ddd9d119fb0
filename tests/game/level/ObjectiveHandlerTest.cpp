/*
 * Checks the mission chain of ObjectiveHandler: InitObjeiveMech begins the current slot's first
 * objective, EnemyKilled counts kills, and Progressed moves on. Progress changes at once, but the
 * objects of the old and new objective are swapped in the middle of a fade, so tests call
 * FinishFade before looking at the next objective. The Mission fixture builds the scene from JSON,
 * with the objectives inserted at the slot's place in the table. Timer, the counter text and
 * GlobalScripts show the effects, and GamePlay_UI_Handler is used to check when the level counts
 * as won. Delays are measured in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/damage/DamageCharacter.h"
#include "game/damage/DamageManager.h"
#include "game/level/ObjectiveHandler.h"
#include "game/level/Timer.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

/// A guard to copy at an anchor: a target (it must die for the level to end).
std::shared_ptr<engine::Template> GuardTemplate() {
    // The root's name matters: tests look up a copy with Find("Guard"), which can't be confused
    // with Guard_1 and Guard_2 of the scene.
    return engine::Template::FromBuilder("Guard", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& guard = w.CreateObject("Guard");
        guard.SetTag("Enemy");
        guard.AddComponent<DamageManager>();
        return guard;
    });
}

// The gameplay screen's fade, message line and kill counter, a timer, the player, and the
// anchors, posts and props of a mission level.
class Mission : public ::testing::Test {
protected:
    // GlobalScripts outlives each test, so the slot, enemy count and play flag are written again
    // here. The slot has to be in place before AddHandler builds the scene.
    explicit Mission(int slot = 3) {
        GlobalScripts::CurrLevelIndex = slot;
        GlobalScripts::totalEnemy = 0;
        GlobalScripts::GameStarted = false;
        game.world.AddTemplate("Guard", GuardTemplate());
    }

    /// Builds the scene with a handler running `allObjectives` (JSON).
    ObjectiveHandler& AddHandler(const std::string& allObjectives, bool startWithPlay = false, const std::string& more = "") {
        // `more` is inserted straight after the Handler entry of the array, so it must begin with
        // a comma when it isn't empty. The timer gives each slot 100 s, which lets a test tell a
        // time set by the mission from the slot's own.
        game.Build((R"([
          {"name": "Screen", "tag": "GameController", "components": [
            {"type": "GamePlay_UI_Handler", "kills": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}]},
          {"name": "Clock", "components": [
            {"type": "Timer", "timelevel_wise": [100,100,100,100,100,100,100,100,100,100,100,100,100,100,100]}]},
          {"name": "Fade", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 0, 0]}]},
          {"name": "Message", "active": false, "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
          {"name": "Counter", "active": false, "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
          {"name": "Player", "position": [0, 12, 0], "rotation": [0, 30, 0]},
          {"name": "Level", "children": [
            {"name": "Guard_1", "active": false, "tag": "Enemy"},
            {"name": "Guard_2", "active": false, "tag": "Enemy"},
            {"name": "Spot", "position": [40, 0, 60], "rotation": [0, 180, 0]},
            {"name": "Gate", "active": false},
            {"name": "Crate"},
            {"name": "YardPost", "position": [30, 0, 50]}]},
          {"name": "Handler", "components": [{"type": "ObjectiveHandler", "toFade": "/Fade",
            "lastcheckpointtext": "/Message/Text", "killedEnemies": "/Counter/Text", "Player": "/Player",
            "StartWithPlay": )" + std::string(startWithPlay ? "true" : "false") +
                    R"(, "AllObjectives": )" + allObjectives + "}]}" + more + "]")
                       .c_str());
        game.Frames(1);
        // Set after the first frame, so the frames a test counts run at normal speed whatever the
        // components did to the time scale as they started.
        game.world.time().SetTimeScale(1);
        return *game.Object("Handler").GetComponent<ObjectiveHandler>();
    }
    /// Slot `slot`'s mission in a table of empty missions.
    static std::string AtSlot(int slot, const std::string& mission) {
        // AtSlot(3, m) gives "[{}, {}, {}, m]". The table ends at the mission, so higher slots lie
        // past its end.
        std::string table = "[";
        for (int i = 0; i < slot; ++i) table += "{}, ";
        return table + mission + "]";
    }
    /// Kill the two guards, then the guard copied at the spot; the player moves to the yard.
    static std::string KillChain() {
        // The first objective lists guards already in the scene. The second names a template, so
        // its AObject is only the place where the copy will stand. The null in the enable list
        // checks that an empty entry is passed over.
        return R"({"All": [
          {"type": "Kill", "AsociatedObjects": [
            {"AObject": "/Level/Guard_1", "DisableOnNext": true}, {"AObject": "/Level/Guard_2", "DisableOnNext": true}]},
          {"type": "Kill", "SwitchPlayer": true, "PositionRef": "/Level/YardPost", "Use": true,
           "AsociatedObjectsToEnable": ["/Level/Gate", null], "AsociatedObjectsToDisable": ["/Level/Crate"],
           "AsociatedObjects": [{"Template": "Guard", "AObject": "/Level/Spot", "DisableOnNext": true}]}]})";
    }
    std::string Counter() { return game.Object("Counter/Text").GetComponent<engine::Text>()->text; }
    float Alpha() { return game.Object("Fade").GetComponent<engine::Image>()->color.a; }
    /// Runs frames until the fade is over (at most five seconds).
    void FinishFade(ObjectiveHandler& handler) {
        // 300 frames are five seconds. A failed ASSERT leaves only this helper, so the calling
        // test would still carry on with its own checks.
        for (int i = 0; i < 300 && handler.fading; ++i) game.Frames(1);
        ASSERT_FALSE(handler.fading);
    }
    // Counts exact matches of a whole line, so a test can demand that a message was logged once
    // and not repeated.
    long Logged(const std::string& line) { return std::count(game.log.begin(), game.log.end(), line); }

    test::TestGame game;
};

TEST_F(Mission, AKillObjectiveCountsItsEnemiesThenTheFadeSwapsInTheNextObjective) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, KillChain()));
    // Starting the mission switches on the listed guards, which the scene holds inactive, and
    // shows the counter.
    handler.InitObjeiveMech();
    EXPECT_TRUE(handler.Started);
    EXPECT_TRUE(game.Active("Level/Guard_1"));
    EXPECT_TRUE(game.Active("Level/Guard_2"));
    EXPECT_TRUE(game.Active("Counter"));
    EXPECT_EQ(Counter(), "0/2");
    EXPECT_FLOAT_EQ(Timer::timemanager->time, 160);  // 2 enemies x 80 s in slots 0 to 5

    // Kills are reported directly here; no guard is damaged, so the two guards remain active until
    // the objective is swapped out.
    handler.EnemyKilled();
    EXPECT_EQ(Counter(), "1/2");
    handler.EnemyKilled();
    EXPECT_EQ(Counter(), "2/2");
    EXPECT_TRUE(game.Active("Level/Guard_1"));  // kills do not move the mission on

    handler.Progressed();
    EXPECT_EQ(handler.Progress, 1);
    EXPECT_TRUE(game.Active("Fade"));
    // Thirty frames are half a second, and an alpha near 0.5 means that darkening takes about one
    // second in full.
    game.Frames(30);
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
    EXPECT_TRUE(game.Active("Level/Guard_1"));  // swapped only at the darkest point
    EXPECT_EQ(game.world.Find("Guard"), nullptr);
    // Read while the copy doesn't exist yet, so the later rise by one can be put down to the copy.
    const int targetsBefore = GlobalScripts::totalEnemy;
    FinishFade(handler);
    EXPECT_FALSE(game.Active("Fade"));
    EXPECT_LE(Alpha(), 0);
    // Each half of the fade must report its end exactly once. The second line is matched by its
    // prefix alone, since its number isn't fixed by this test.
    EXPECT_EQ(Logged("in: 0"), 1);
    EXPECT_EQ(std::count_if(game.log.begin(), game.log.end(), [](const std::string& l) { return l.rfind("out: ", 0) == 0; }), 1);

    EXPECT_FALSE(game.Active("Level/Guard_1"));
    EXPECT_FALSE(game.Active("Level/Guard_2"));
    engine::GameObject* copy = game.world.Find("Guard");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), engine::Vec3(40, 0, 60));
    // The first index is the level slot and the second the objective. Instanced keeps hold of the
    // copy, which is what lets the handler remove it later.
    EXPECT_EQ(handler.AllObjectives[3].All[1].AsociatedObjects[0].Instanced.get(), copy);
    EXPECT_EQ(GlobalScripts::totalEnemy, targetsBefore + 1);  // the copy is a target to kill
    EXPECT_EQ(game.Object("Player").transform().position(), engine::Vec3(30, 0, 50));
    // YardPost has no rotation of its own, yet the player keeps yaw 30: switching takes the
    // position only.
    EXPECT_NEAR(game.Object("Player").transform().eulerAngles().y, 30, 1e-3);
    EXPECT_TRUE(game.Active("Level/Gate"));
    EXPECT_FALSE(game.Active("Level/Crate"));
    EXPECT_EQ(Counter(), "0/1");  // a new kill objective counts from 0
    EXPECT_FLOAT_EQ(Timer::timemanager->time, 160);  // only the mission's start sets the clock

    handler.EnemyKilled();
    EXPECT_EQ(Counter(), "1/1");
    // After the last objective there is nothing to swap in, so the mission ends at once without a
    // fade and the counter goes away.
    handler.Progressed();
    EXPECT_TRUE(handler.finished());
    EXPECT_FALSE(game.Active("Fade"));
    EXPECT_FALSE(game.Active("Counter"));
    // The copy's removal is checked only after a frame has passed.
    game.Frames(1);
    EXPECT_EQ(game.world.Find("Guard"), nullptr);  // the last objective's copy goes with it
    handler.Progressed();  // past the end: nothing
    // Progress stops at the number of objectives, here 2, so further calls can't push it past the
    // table.
    EXPECT_EQ(handler.Progress, 2);
}

// The total is the number of associated objects, whatever they are: two guards and a gate give 3.
// A fourth kill leaves the text at "3/3".
TEST_F(Mission, TheCounterStopsAtTheTotalAndOtherObjectivesCountNothing) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, R"({"All": [
      {"type": "Kill", "AsociatedObjects": [{"AObject": "/Level/Guard_1"}, {"AObject": "/Level/Guard_2"}, {"AObject": "/Level/Gate"}]},
      {"type": "Secure"}]})"));
    handler.InitObjeiveMech();
    const char* shown[] = {"1/3", "2/3", "3/3", "3/3"};
    for (const char* expected : shown) {
        handler.EnemyKilled();
        EXPECT_EQ(Counter(), expected);
    }
    // Enemies holds what is left to kill, falling from 3 to 0, and must not go below zero on the
    // extra kill.
    EXPECT_EQ(handler.Enemies, 0);
    handler.Progressed();
    FinishFade(handler);
    EXPECT_FALSE(game.Active("Counter"));  // shown only while a kill objective runs
    // A Secure objective ignores kills, so both numbers keep the values left by the earlier Kill
    // objective.
    handler.EnemyKilled();
    EXPECT_EQ(handler.KilledEnem, 3);
    EXPECT_EQ(handler.Enemies, 0);
}

TEST_F(Mission, AnAutoProgressObjectiveMovesOnAfterItsLastKill) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, R"({"All": [
      {"type": "Kill", "AutoProgress": true, "AsociatedObjects": [{"AObject": "/Level/Guard_1", "DisableOnNext": true}]},
      {"type": "Secure", "SwitchPlayer": true, "PositionRef": "/Level/YardPost"}]})"));
    // With a delay of 1 s, 50 frames (about 0.83 s) are too few and 65 frames (about 1.08 s) are
    // enough.
    handler.AutoProgressDelay = 1;
    handler.InitObjeiveMech();
    handler.EnemyKilled();
    game.Frames(50);
    EXPECT_EQ(handler.Progress, 0);
    game.Frames(15);
    EXPECT_EQ(handler.Progress, 1);
    EXPECT_TRUE(handler.fading);
    FinishFade(handler);
    EXPECT_EQ(game.Object("Player").transform().position(), engine::Vec3(30, 0, 50));
}

// Without InitObjeiveMech the image is switched on, but even after 120 frames, or two seconds, its
// alpha is still 0 and no objects have been swapped.
TEST_F(Mission, ProgressWithoutAStartShowsTheFadeImageButNeverFades) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, KillChain()));
    handler.Progressed();
    EXPECT_TRUE(game.Active("Fade"));
    game.Frames(120);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(game.Active("Level/Guard_1"));
    EXPECT_EQ(game.world.Find("Guard"), nullptr);
}

TEST_F(Mission, StartWithPlayStartsTheMissionOnceWhenTheLevelIsInPlay) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, KillChain()), true);
    // The flag is still false, so ten frames of waiting must not start anything.
    game.Frames(10);
    EXPECT_FALSE(handler.Started);
    GlobalScripts::GameStarted = true;
    game.Frames(1);
    EXPECT_TRUE(handler.Started);
    EXPECT_EQ(Counter(), "0/2");
    // One kill is recorded before the pause. If resuming started the mission again, the counter
    // would be back at "0/2" instead of "1/2".
    handler.EnemyKilled();
    GlobalScripts::GameStarted = false;  // paused and resumed: the mission goes on
    game.Frames(1);
    GlobalScripts::GameStarted = true;
    game.Frames(1);
    EXPECT_EQ(Counter(), "1/2");
}

TEST_F(Mission, ASlotWithoutObjectivesRunsNoMission) {
    // The table has two entries, 0 and 1, while the current slot is 3.
    ObjectiveHandler& handler = AddHandler(AtSlot(1, KillChain()));  // slot 3 is past the table
    handler.InitObjeiveMech();
    // The second call checks that the warning is given once, however often the start is asked for.
    handler.InitObjeiveMech();
    EXPECT_FALSE(handler.Started);
    EXPECT_EQ(Logged("/Handler: ObjectiveHandler has no objectives for level slot 3"), 1);
    // With no mission running, both calls must be harmless, and the clock keeps the slot's 100 s.
    handler.Progressed();
    handler.EnemyKilled();
    EXPECT_FLOAT_EQ(Timer::timemanager->time, 100);
}

TEST_F(Mission, PauseAndResumeHideAndShowTheEnemiesThatGoWithTheObjective) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, R"({"All": [{"type": "Kill", "AsociatedObjects": [
      {"AObject": "/Level/Guard_1", "DisableOnNext": true}, {"AObject": "/Level/Guard_2"}]}]})"));
    // Both guards are switched on by the start, but pausing hides only the one marked
    // DisableOnNext. Guard_2 has no such mark and stays visible throughout.
    handler.InitObjeiveMech();
    handler.Pauseenemies();
    EXPECT_FALSE(game.Active("Level/Guard_1"));
    EXPECT_TRUE(game.Active("Level/Guard_2"));
    handler.Resumeenemies();
    EXPECT_TRUE(game.Active("Level/Guard_1"));
}

TEST_F(Mission, MessagesShowAndHideOnTheirDelays) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, KillChain()));
    // The text is written at once, while the panel is checked after 7 frames (about 0.12 s). After
    // 182 frames, a little over 3 s, it must be hidden again.
    handler.settextontext("Go!");
    EXPECT_EQ(game.Object("Message/Text").GetComponent<engine::Text>()->text, "Go!");
    game.Frames(7);
    EXPECT_TRUE(game.Active("Message"));
    game.Frames(175);
    EXPECT_FALSE(game.Active("Message"));
}

// Slot 2's scripted step: at the fourth objective a message comes after 3 s, the mission moves on
// by itself 3 s after the step and the message goes 8 s after it was set. With one objective
// fewer, the scheduled step finds the mission over and does nothing.
struct ScriptedCase {
    int objectives;
    // With five objectives the scheduled step moves Progress from 3 to 4; with three, Progress is
    // already at the end and stays 3.
    int progressAfterScript;
};

class ScriptedSlot : public Mission {
protected:
    ScriptedSlot() : Mission(2) {}
};

TEST_F(ScriptedSlot, TheFreedPrisonersMessageAndTheStepAfterItNeverRunPastTheEnd) {
    for (const ScriptedCase c : {ScriptedCase{5, 4}, ScriptedCase{3, 3}}) {
        SCOPED_TRACE(c.objectives);
        std::string mission = R"({"All": [)";
        for (int i = 0; i < c.objectives; ++i) mission += std::string(i ? ", " : "") + R"({"type": "Secure"})";
        ObjectiveHandler& handler = AddHandler(AtSlot(2, mission + "]}"));
        handler.InitObjeiveMech();
        // Two calls with their fades bring Progress to 2. The third call below reaches the
        // scripted step, and in the shorter case it also ends the mission.
        for (int i = 0; i < 2; ++i) {
            handler.Progressed();
            FinishFade(handler);
        }
        handler.Progressed();
        // The message text is already written when Progress becomes 3, although its panel stays
        // hidden for another 3 s.
        const std::string& text = game.Object("Message/Text").GetComponent<engine::Text>()->text;
        EXPECT_EQ(text, "Congratulations All prisoners are free Now");
        EXPECT_EQ(handler.Progress, 3);
        // Counting from the step, 170 frames are about 2.8 s and 190 about 3.2 s, on either side
        // of the 3 s mark. Likewise 470 frames are about 7.8 s and 490 about 8.2 s, on either side
        // of the 8 s mark.
        game.Frames(170);
        EXPECT_EQ(handler.Progress, 3);
        EXPECT_FALSE(game.Active("Message"));
        game.Frames(20);
        EXPECT_EQ(handler.Progress, c.progressAfterScript);
        EXPECT_TRUE(game.Active("Message"));
        game.Frames(280);
        EXPECT_TRUE(game.Active("Message"));
        game.Frames(20);
        EXPECT_FALSE(game.Active("Message"));
        EXPECT_EQ(handler.Progress, c.progressAfterScript);
        // Both cases share the fixture's world, so the first scene is removed before names such as
        // /Handler are built again. The loop walks a copy of the root list because destroying a
        // root changes the list itself.
        for (engine::GameObject* root : std::vector<engine::GameObject*>(game.world.roots())) game.world.DestroyImmediate(*root);
    }
}

// The clock a mission sets: per enemy of its first kill objective, by slot; others keep the slot's.
struct ClockCase {
    int slot;
    const char* firstObjective;
    float seconds;
};

TEST(MissionClock, TheFirstKillObjectiveSetsTheLevelTimePerEnemyOthersKeepTheSlots) {
    const char* twoGuards = R"({"type": "Kill", "AsociatedObjects": [{"AObject": "/A"}, {"AObject": "/B"}]})";
    // Two enemies give 2 x 60 = 120 s in slot 8, 2 x 40 = 80 s in slot 11 and 2 x 80 = 160 s in
    // slot 5. A Secure objective, or a Kill objective with no enemies, leaves the slot's 100 s;
    // multiplying by zero would leave no time at all.
    const ClockCase cases[] = {
        {8, twoGuards, 120}, {11, twoGuards, 80}, {5, twoGuards, 160},
        {4, R"({"type": "Secure", "AsociatedObjects": [{"AObject": "/A"}]})", 100},
        {4, R"({"type": "Kill", "AsociatedObjects": []})", 100},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.slot);
        GlobalScripts::CurrLevelIndex = c.slot;
        test::TestGame game;
        std::string table = "[";
        for (int i = 0; i < c.slot; ++i) table += "{}, ";
        table += std::string(R"({"All": [)") + c.firstObjective + "]}]";
        // The handler gets no fade, text or player here, so starting a mission must also work with
        // those fields unset.
        game.Build((R"([{"name": "A"}, {"name": "B"},
          {"name": "Clock", "components": [
            {"type": "Timer", "timelevel_wise": [100,100,100,100,100,100,100,100,100,100,100,100,100,100,100]}]},
          {"name": "Handler", "components": [{"type": "ObjectiveHandler", "AllObjectives": )" + table + "}]}]").c_str());
        game.Frames(1);
        game.Object("Handler").GetComponent<ObjectiveHandler>()->InitObjeiveMech();
        EXPECT_FLOAT_EQ(Timer::timemanager->time, c.seconds);
    }
}

TEST_F(Mission, DeathsOfEnemiesCountOnceWhetherShotOrBitten) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, KillChain()));
    handler.InitObjeiveMech();
    GlobalScripts::totalEnemy = 5;
    // Neither this object nor the dog is listed in the objective, yet their deaths are counted.
    // Two different damage components report to the same handler.
    engine::GameObject& target = game.world.CreateObject("Target");
    target.SetTag("Enemy");
    auto& health = target.AddComponent<DamageManager>();
    engine::GameObject& dog = game.world.CreateObject("Dog");
    dog.SetTag("Enemy");
    auto& dogHealth = dog.AddComponent<DamageCharacter>();
    engine::GameObject& civilian = game.world.CreateObject("Walker");
    auto& walker = civilian.AddComponent<DamageCharacter>();
    // Gives the newly added components a frame to start before they are damaged.
    game.Frames(1);
    health.ApplyDamage(200, {}, 10, 0);
    EXPECT_EQ(Counter(), "1/2");
    dogHealth.ApplyDamage(150);
    dogHealth.ApplyDamage(150);
    EXPECT_EQ(Counter(), "2/2");
    walker.ApplyDamage(150);
    EXPECT_EQ(handler.KilledEnem, 2);
}

// Key "Selection" shows one of the two player characters in first person.
TEST(MissionPlayers, TheSelectedPlayerShowsWithoutItsBodyMeshAndItsThirdPart) {
    // Selection 2 matches neither player, so both must stay off with their meshes and arms
    // untouched.
    for (int selection : {0, 1, 2}) {
        SCOPED_TRACE(selection);
        test::TestGame game;
        // Stored before Build because no frame is run afterwards: the choice has to be applied as
        // the handler wakes.
        game.store.SetInt("Selection", selection);
        game.Build(R"([
          {"name": "P0", "active": false, "children": [
            {"name": "Mesh", "components": [{"type": "SkinnedMeshRenderer"}]}, {"name": "Gun"}, {"name": "Arms"}]},
          {"name": "P1", "active": false, "children": [
            {"name": "Mesh", "components": [{"type": "SkinnedMeshRenderer"}]}, {"name": "Gun"}, {"name": "Arms"}]},
          {"name": "Handler", "components": [{"type": "ObjectiveHandler", "players": "/P0", "players1": "/P1"}]}
        ])");
        for (int p = 0; p < 2; ++p) {
            const std::string root = "P" + std::to_string(p);
            const bool chosen = p == selection;
            EXPECT_EQ(game.Active(root.c_str()), chosen);
            EXPECT_EQ(game.Object((root + "/Mesh").c_str()).GetComponent<engine::SkinnedMeshRenderer>()->enabled(), !chosen);
            // The object's own flag is read because Arms may sit under a player that is switched
            // off. Only that flag tells whether Arms itself was turned off.
            EXPECT_EQ(game.Object((root + "/Arms").c_str()).activeSelf(), !chosen);
        }
        EXPECT_EQ(ObjectiveHandler::instance.get(), game.Object("Handler").GetComponent<ObjectiveHandler>());
    }
}

} // namespace
} // namespace game

namespace game {
namespace {

// A mission's later objectives bring their own targets: while objectives are left to begin, the
// level is not won even with no target left; the last objective's kills (or the mission's end)
// win it.
TEST_F(Mission, TheLevelIsWonOnlyOnceTheLastObjectiveIsUnderWay) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, KillChain()));
    // Builds into the same world and adds to the scene already there, so Screen can still be found
    // afterwards.
    game.Build(R"([{"name": "Success", "active": false}])");
    auto& screen = *game.Object("Screen").GetComponent<GamePlay_UI_Handler>();
    screen.successPanel = &game.Object("Success");
    handler.InitObjeiveMech();
    GlobalScripts::timeOver = false;
    GlobalScripts::totalEnemy = 0;  // the first objective's guards are down
    // No target is left, but Progress is 0 of two objectives, so the call must be refused without
    // marking the time as over or scheduling the win.
    screen.Complete_level();
    EXPECT_FALSE(GlobalScripts::timeOver);
    EXPECT_FALSE(screen.IsInvoking("Lev_Com_Wait"));
    handler.Progressed();
    screen.Complete_level();  // fading into the last objective: still held
    EXPECT_FALSE(screen.IsInvoking("Lev_Com_Wait"));
    FinishFade(handler);
    // The count rises from 0 to 1 once the swap has created the guard; until then a zero count
    // doesn't mean that the mission's targets are dead.
    ASSERT_EQ(GlobalScripts::totalEnemy, 1);  // the last objective's guard
    // The guard's death alone has to complete the level: the test doesn't call Complete_level
    // again. Only the scheduling of Lev_Com_Wait is checked, not its outcome.
    game.world.Find("Guard")->GetComponent<DamageManager>()->ApplyDamage(200, {}, 10, 0);
    EXPECT_TRUE(screen.IsInvoking("Lev_Com_Wait"));
}

TEST_F(Mission, TheEndOfTheMissionCompletesALevelWithNoTargetLeft) {
    ObjectiveHandler& handler = AddHandler(AtSlot(3, R"({"All": [{"type": "Secure"}, {"type": "Secure"}]})"));
    auto& screen = *game.Object("Screen").GetComponent<GamePlay_UI_Handler>();
    handler.InitObjeiveMech();
    GlobalScripts::totalEnemy = 0;
    handler.Progressed();
    FinishFade(handler);
    // Entering the last objective doesn't win the level by itself, even with no target left. The
    // next Progressed ends the mission and asks for completion, which matters when no kill is left
    // to trigger it.
    EXPECT_FALSE(screen.IsInvoking("Lev_Com_Wait"));
    handler.Progressed();
    EXPECT_TRUE(handler.finished());
    EXPECT_TRUE(screen.IsInvoking("Lev_Com_Wait"));
}

} // namespace
} // namespace game

namespace game {
namespace {

// Scene data binds the mission's operations: a button's click starts and moves it.
TEST_F(Mission, AButtonOfTheSceneStartsAndMovesTheMissionOn) {
    // The two buttons are added through `more`, after the handler they name as their target.
    // Clicks must have the same effect as direct calls, with no frame needed in between.
    AddHandler(AtSlot(3, KillChain()), false, R"(,
      {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [
        {"target": "/Handler", "call": "ObjectiveHandler.InitObjeiveMech"}]}]},
      {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [
        {"target": "/Handler", "call": "ObjectiveHandler.Progressed"}]}]})");
    ObjectiveHandler& handler = *ObjectiveHandler::instance;
    game.Object("Go").GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(handler.Started);
    EXPECT_EQ(Counter(), "0/2");
    game.Object("Next").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(handler.Progress, 1);
    EXPECT_TRUE(handler.fading);
}

} // namespace
} // namespace game
