/*
 * Checks how slow motion moves the world's time scale and physics step together. A request through
 * DoSlowotion sets both at once, and later ticks raise the scale in real time up to a limit of
 * 0.5. Both happen only while GlobalScripts::GameStarted is true; otherwise the scale stays as it
 * was set elsewhere. The fixture ticks a bare world holding just the manager, so the tests read
 * the results from world.time().
 */
#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "game/state/GlobalScripts.h"
#include "game/weapon/TimeManager.h"

namespace {

struct TimeManagerTest : ::testing::Test {
    test_support::InstalledWorld world;
    // Must stay declared after world, since its initializer creates the object in it.
    game::TimeManager& manager = world.CreateObject("Time").AddComponent<game::TimeManager>();

    // The flag outlives a single test and one test clears it, so it is set again for each.
    TimeManagerTest() { game::GlobalScripts::GameStarted = true; }

    void RunRealSeconds(double seconds, double frame = 1.0 / 60) {
        // The small slack absorbs rounding in the summed frames, which could otherwise add an
        // extra tick; a partial last frame still runs whole.
        for (double t = 0; t < seconds - 1e-9; t += frame) world.Tick(frame);
    }
};

TEST_F(TimeManagerTest, RequestSetsScaleAndAMatchingPhysicsStep) {
    manager.DoSlowotion(0.3f, 400);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.3f);
    // The normal step of 0.02 times the scale: 0.02 * 0.3 = 0.006.
    EXPECT_NEAR(world.time().physicsStep(), 0.006f, 1e-7);
    EXPECT_FLOAT_EQ(manager.slowDownFactor, 0.3f);
    EXPECT_FLOAT_EQ(manager.slowDownLength, 400);

    manager.DoSlowotion(1, 1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.02f);
}

TEST_F(TimeManagerTest, ScaleCreepsUpByOneOverLengthPerRealSecondWithThePhysicsStepFollowing) {
    world.Tick(1.0 / 60);  // start the behaviour
    manager.DoSlowotion(0.01f, 300);
    RunRealSeconds(10);
    EXPECT_NEAR(world.time().timeScale(), 0.01f + 10.0f / 300.0f, 1e-4);  // about 0.043
    EXPECT_NEAR(world.time().physicsStep(), 0.02f * world.time().timeScale(), 1e-8);
}

TEST_F(TimeManagerTest, RiseIsLimitedToHalfSpeed) {
    world.Tick(1.0 / 60);
    manager.DoSlowotion(0.8f, 400);
    world.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.5f);

    // After the rifle's reset (1, 1) a single frame brings normal speed down to the limit too.
    manager.DoSlowotion(1, 1);
    world.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.01f);  // the step follows the scale
}

TEST_F(TimeManagerTest, OutsidePlayTheRiseLeavesTheTimeScaleToThePauseAndTheEnds) {
    world.Tick(1.0 / 60);
    game::GlobalScripts::GameStarted = false;  // paused (or the briefing, or completed)
    world.time().SetTimeScale(0.001f);
    RunRealSeconds(3);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.001f);
    manager.DoSlowotion(0.01f, 300);  // a shot's request does not lift the pause either
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.001f);
    // The refused request is not stored either, or 0.01 would show here.
    EXPECT_FLOAT_EQ(manager.slowDownFactor, 1);
    EXPECT_FALSE(game::TimeManager::LevelInPlay());
    game::GlobalScripts::GameStarted = true;
    EXPECT_TRUE(game::TimeManager::LevelInPlay());
    world.Tick(1.0 / 60);
    EXPECT_GT(world.time().timeScale(), 0.001f);
}

} // namespace
