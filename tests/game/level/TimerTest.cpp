/*
 * Tests the level timer through a small world: a readout text, a time-up object and a gameplay
 * screen with a failed panel. A test first calls AddTimer, then runs one frame in which the timer
 * takes its limit from the current slot, then calls Play so that later frames count it down.
 * Control flows through the static flags GameStarted and timeOver, which the timer reads and, at
 * time-up, sets. The first test needs no world, as it checks the static text conversion alone.
 */
#include <gtest/gtest.h>

#include "game/level/Timer.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

struct ReadOutCase {
    float seconds;
    const char* shown;
};

// Minutes are cut and the remainder is rounded with no carry between them: 119.5 s gives 1 minute
// and 59.5 s, which rounds to 60, so the text is 1:60.
TEST(TimerReadOut, WholeMinutesAndRoundedSecondsWithoutPadding) {
    const ReadOutCase cases[] = {
        {59.7f, "0:60"},  // the remainder is rounded, the minutes are not
        {75.4f, "1:15"},
        {65.0f, "1:5"},
        {0.0f, "0:0"},
        {9.99f, "0:10"},
        {119.5f, "1:60"},
        {120.2f, "2:0"},
        {60.49f, "1:0"},
        {-0.3f, "0:0"},  // the last frame may end slightly below zero
    };
    for (const ReadOutCase& c : cases) {
        std::string minutes, seconds;
        Timer::ReadOut(c.seconds, minutes, seconds);
        EXPECT_EQ(minutes + ":" + seconds, c.shown) << c.seconds << " s";
    }
}

// A timer on the gameplay screen with a failed panel to show at time-up.
class LevelTimer : public ::testing::Test {
protected:
    LevelTimer() {
        // The failed panel and the time-up object start inactive, so finding them active later
        // proves that the timer's end switched them on.
        game.Build(R"([
          {"name": "Screen", "tag": "GameController", "components": [
            {"type": "GamePlay_UI_Handler", "failedPanel": "/Failed", "kills": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}]},
          {"name": "Failed", "active": false},
          {"name": "Timeup", "active": false},
          {"name": "Readout", "components": [{"type": "RectTransform"}, {"type": "Text"}]}
        ])");
    }
    // The holder is inactive while the fields are filled, so the timer becomes active with its
    // text, time-up object and limits already in place. The list is indexed by CurrLevelIndex, so
    // a one-entry list serves slot 0 only.
    Timer& AddTimer(std::vector<float> limits) {
        engine::GameObject& holder = game.world.CreateObject("Timer");
        holder.SetActive(false);
        auto& timer = holder.AddComponent<Timer>();
        timer.timerText = game.Object("Readout").GetComponent<engine::Text>();
        timer.Timeup = &game.Object("Timeup");
        timer.timelevel_wise = std::move(limits);
        holder.SetActive(true);
        return timer;
    }
    const engine::Text& readout() { return *game.Object("Readout").GetComponent<engine::Text>(); }
    // Must come after AddTimer, because creating a timer sets the time scale to 1e-7 and would
    // undo the scale set here. At that scale 60 frames would take off almost nothing.
    void Play() {
        GlobalScripts::GameStarted = true;
        GlobalScripts::timeOver = false;
        game.world.time().SetTimeScale(1);
    }

    test::TestGame game;
};

TEST_F(LevelTimer, CreationHoldsTheWorldStillAndRegistersTheTimer) {
    Timer& timer = AddTimer({60});
    EXPECT_EQ(Timer::timemanager.get(), &timer);
    EXPECT_FLOAT_EQ(game.world.time().timeScale(), 1e-7f);
}

TEST_F(LevelTimer, TheLimitComesFromTheSlotAloneInBothModes) {
    GlobalScripts::CurrLevelIndex = 3;
    game.store.SetInt("Mode", 2);
    Timer& timer = AddTimer({60, 70, 80, 95, 100});
    game.Frames(1);
    EXPECT_FLOAT_EQ(timer.time, 95);
}

TEST_F(LevelTimer, CountsOnlyWhileTheLevelIsInPlay) {
    Timer& timer = AddTimer({30});
    game.Frames(1);
    // With the scale back at 1, GameStarted being false is the only thing left to hold the time at
    // 30.
    game.world.time().SetTimeScale(1);
    game.Frames(30);  // briefing: GameStarted false
    EXPECT_FLOAT_EQ(timer.time, 30);
    EXPECT_EQ(readout().text, "");
    Play();
    // Sixty default frames make one second, hence 30 down to 29.
    game.Frames(60);
    EXPECT_NEAR(timer.time, 29, 1e-4);
    EXPECT_EQ(readout().text, "0:29");
    GlobalScripts::GameStarted = false;  // paused
    game.Frames(120);
    EXPECT_NEAR(timer.time, 29, 1e-4);
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = true;  // completed
    game.Frames(60);
    EXPECT_NEAR(timer.time, 29, 1e-4);
    EXPECT_EQ(readout().text, "0:29");
}

TEST_F(LevelTimer, TheReadoutTurnsRedInTheFrameTheTimeDropsBelowTenAndStaysRed) {
    Timer& timer = AddTimer({10});
    game.Frames(1);
    Play();
    game.Frames(1);
    EXPECT_EQ(readout().text, "0:10");  // built before the frame's time is taken off
    // The colour is judged after the subtraction: 10 less one frame of 1/60 s is about 9.98, below
    // ten, while the text was still made from 10.
    EXPECT_EQ(readout().color, engine::Color::Red());
    timer.time = 50;  // another behaviour sets a new limit: the colour is never set back
    game.Frames(1);
    EXPECT_EQ(readout().color, engine::Color::Red());
}

TEST_F(LevelTimer, NineNinetyNineTurnsRedAtOnceAndTenDoesNotBeforeItsFrame) {
    Timer& timer = AddTimer({20});
    game.Frames(1);
    Play();
    // One frame takes off about 0.017 s, leaving 10.003, which is still not below ten.
    timer.time = 10.02f;
    game.Frames(1);
    EXPECT_EQ(readout().color, engine::Color::White());
    timer.time = 9.99f;
    game.Frames(1);
    EXPECT_EQ(readout().color, engine::Color::Red());
}

TEST_F(LevelTimer, ALimitOfZeroFailsTheLevelOnTheFirstCountingFrameOnlyOnce) {
    Timer& timer = AddTimer({0});
    game.Frames(1);
    Play();
    game.Frames(1);
    EXPECT_EQ(readout().text, "0:0");
    EXPECT_EQ(readout().color, engine::Color::Red());
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(game.Active("Timeup"));
    EXPECT_TRUE(game.Active("Failed"));
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_0"), 1u);
    // Time-up sets timeOver, which stops the count, so the value left after the failing frame must
    // stay exactly the same and the fail event must not repeat.
    const float left = timer.time;
    game.Frames(30);
    EXPECT_EQ(timer.time, left);
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_0"), 1u);
}

} // namespace
} // namespace game

namespace game {
namespace {

// The level's own limit wins over the slot's whether it comes before the timer's first frame
// (as a hunting level's creation gives it) or after (as a mission's start does).
TEST_F(LevelTimer, TheLevelsOwnLimitWinsOverTheSlotsWhenEverItIsGiven) {
    GlobalScripts::CurrLevelIndex = 0;
    Timer& before = AddTimer({60});
    before.SetLevelTime(150);
    game.Frames(1);
    EXPECT_FLOAT_EQ(before.time, 150);
    EXPECT_TRUE(before.levelTimeSet());

    // The flag belongs to each timer, so this second one starts without a limit of its own and
    // takes 60 from the slot. The later 45 replaces it, and one second of play leaves 44.
    Timer& after = AddTimer({60});
    game.Frames(1);
    EXPECT_FLOAT_EQ(after.time, 60);
    EXPECT_FALSE(after.levelTimeSet());
    after.SetLevelTime(45);
    Play();
    game.Frames(60);
    EXPECT_NEAR(after.time, 44, 1e-4);
}

} // namespace
} // namespace game
