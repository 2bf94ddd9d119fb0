/*
 * Checks how game time, real time and the physics step relate, and how delayed calls, sequences
 * and tweens run on those clocks. Each test builds its own World, sets a time scale where it
 * matters, and calls Tick with real seconds; nothing moves between ticks except the part of a
 * sequence before its first wait. Expected values therefore come from frames times frame length
 * times scale. Loops run a little past a deadline, so that rounding in the summed frame times
 * can't decide the result.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/World.h"

using engine::World;
using testing_support::Counter;

namespace {
constexpr double kFrame = 1.0 / 60.0;

struct Timed : engine::Behaviour {
    bool called = false;
    int sequenceSteps = 0;
    void Schedule(float seconds) {
        Invoke("Fire", seconds, [this] { called = true; });
    }
    // Reaches 1 as soon as it is started, 2 after one game second and 3 after two, so the count
    // tells how far the sequence got before it ended.
    engine::Sequence Steps() {
        ++sequenceSteps;
        co_await engine::WaitSeconds(1.0f);
        ++sequenceSteps;
        co_await engine::WaitSeconds(1.0f);
        ++sequenceSteps;
    }
};
} // namespace

TEST(ScaledTime, DelayedCallUnderSlowMotionWaitsScaledSeconds) {
    World world;
    auto& timed = world.CreateObject("T").AddComponent<Timed>();
    world.time().SetTimeScale(0.01f);
    timed.Schedule(2.5f);
    // 2.5 game seconds at 0.01 are 250 real seconds.
    for (int i = 0; i < 60 * 249; ++i) world.Tick(kFrame);
    // 249 real seconds give 2.49 game seconds, just short of 2.5; the next two bring 2.51. The gap
    // of 0.01 on either side is far larger than the rounding of some 15000 added frames.
    EXPECT_FALSE(timed.called) << "at 249 real seconds";
    for (int i = 0; i < 60 * 2; ++i) world.Tick(kFrame);
    EXPECT_TRUE(timed.called) << "at 251 real seconds";
}

TEST(ScaledTime, PhysicsKeepsFiftyStepsPerRealSecondAtEveryScale) {
    struct Case {
        float scale;
    };
    for (Case c : {Case{1.0f}, Case{0.3f}, Case{0.01f}, Case{0.004f}}) {
        World world;
        auto& counter = world.CreateObject("C").AddComponent<Counter>();
        world.time().SetTimeScale(c.scale);
        // The step shrinks with the scale, which keeps the number of steps per real second
        // constant. At 0.3 two real seconds are 0.6 game seconds, and 0.6 / 0.006 is again 100
        // steps.
        EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.02f * c.scale);
        for (int i = 0; i < 120; ++i) world.Tick(kFrame);  // two real seconds
        EXPECT_NEAR(counter.fixedUpdates, 100, 1) << "time scale " << c.scale;
    }
}

TEST(ScaledTime, BackToNormalSpeedThePhysicsStepIsTheNormalOneAgain) {
    // Slow motion, then normal speed: no frame asks for dozens of tiny steps, and physics keeps
    // up with game time.
    World world;
    auto& counter = world.CreateObject("C").AddComponent<Counter>();
    world.time().SetTimeScale(0.015f);
    // This frame runs with a step of 0.0003. Were that step kept at normal speed, one frame of
    // 1/60 second would need about 55 of them.
    world.Tick(kFrame);
    world.time().SetTimeScale(1);
    EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.02f);
    const int before = counter.fixedUpdates;
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    EXPECT_NEAR(counter.fixedUpdates - before, 50, 1);
    // Physics advances in whole steps, so its clock may differ from game time by up to one step of
    // 0.02.
    EXPECT_NEAR(world.time().physicsTime(), world.time().gameTime(), 0.02);

    // A near-still speed keeps a step physics can still run, and a new normal step applies at once.
    world.time().SetTimeScale(1e-7f);
    // 0.02 * 1e-7 would be 2e-9, so the lower limit applies instead.
    EXPECT_FLOAT_EQ(world.time().physicsStep(), engine::Time::kSmallestPhysicsStep);
    world.time().SetTimeScale(0.5f);
    world.time().SetNormalPhysicsStep(0.01f);
    // 0.01 * 0.5, with no Tick between the setters and this read.
    EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.005f);
}

TEST(ScaledTime, ClocksSeparateGameAndRealTime) {
    World world;
    world.time().SetTimeScale(0.5f);
    world.Tick(0.1);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(world.time().realDeltaTime(), 0.1f);
    world.Tick(10.0);  // a stall: game time advances by at most the largest frame step
    // The stall is cut to maxFrameStep first and scaled afterwards, while real time takes the full
    // 10 seconds.
    EXPECT_NEAR(world.time().gameTime(), 0.05 + world.time().maxFrameStep() * 0.5, 1e-6);
    EXPECT_NEAR(world.time().realTime(), 10.1, 1e-9);
    EXPECT_EQ(world.time().frameCount(), 2u);
}

TEST(Scheduler, DelayedCallsAndSequencesEndWithTheirBehaviour) {
    World world;
    auto& timed = world.CreateObject("T").AddComponent<Timed>();
    world.Tick(kFrame);
    // Kept in the test and not in Timed, so it can still be read after the object is destroyed.
    bool ranAfterRemoval = false;
    timed.Invoke("Late", 0.5f, [&] { ranAfterRemoval = true; });
    timed.StartSequence(timed.Steps());
    EXPECT_EQ(timed.sequenceSteps, 1) << "a sequence runs at once up to its first wait";
    EXPECT_EQ(world.scheduler().runningSequences(), 1u);
    world.Destroy(timed.gameObject());
    // Two seconds pass both the 0.5 second call and the sequence's first wait, so either would
    // have shown itself.
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);
    EXPECT_FALSE(ranAfterRemoval);
    EXPECT_EQ(world.scheduler().runningSequences(), 0u);
}

TEST(Scheduler, DeactivationEndsSequencesButNotDelayedCalls) {
    World world;
    auto& timed = world.CreateObject("T").AddComponent<Timed>();
    world.Tick(kFrame);
    timed.StartSequence(timed.Steps());
    timed.Schedule(0.5f);
    // Off and on again without a Tick between: the brief deactivation alone must end the sequence,
    // and reactivating must not revive it.
    timed.gameObject().SetActive(false);
    timed.gameObject().SetActive(true);
    for (int i = 0; i < 180; ++i) world.Tick(kFrame);
    EXPECT_EQ(timed.sequenceSteps, 1) << "the sequence ended when its object was deactivated";
    EXPECT_TRUE(timed.called) << "delayed calls only end with their behaviour";
}

TEST(Scheduler, SequencesWaitGameRealAndFrameTimeAndAwaitEachOther) {
    struct Waiter : engine::Behaviour {
        std::vector<std::pair<std::string, std::uint64_t>> marks;
        void Mark(const char* what) { marks.emplace_back(what, world().time().frameCount()); }
        engine::Sequence Child() {
            co_await engine::WaitRealSeconds(0.5f);
            Mark("child");
        }
        // Awaiting Child holds this sequence until the child ends, then goes on in that same
        // frame, which is why both marks read 6.
        engine::Sequence Run() {
            co_await engine::NextFrame();
            Mark("next frame");
            co_await Child();
            Mark("after child");
            co_await engine::WaitSeconds(0.125f);
            Mark("game");
        }
    };
    World world;
    world.time().SetTimeScale(0.5f);
    auto& waiter = world.CreateObject("W").AddComponent<Waiter>();
    // Binary fractions keep every clock exact.
    world.Tick(0.125);  // frame 1
    waiter.StartSequence(waiter.Run());
    for (int i = 0; i < 20; ++i) world.Tick(0.125);
    ASSERT_EQ(waiter.marks.size(), 4u);
    EXPECT_EQ(waiter.marks[0], (std::pair<std::string, std::uint64_t>{"next frame", 2}));
    // Real 0.5 s from frame 2 (real time 0.25) is reached at frame 6 (real time 0.75).
    EXPECT_EQ(waiter.marks[1], (std::pair<std::string, std::uint64_t>{"child", 6}));
    EXPECT_EQ(waiter.marks[2], (std::pair<std::string, std::uint64_t>{"after child", 6}));
    // 0.125 game seconds at scale 0.5 is 0.25 real seconds: two frames later.
    EXPECT_EQ(waiter.marks[3], (std::pair<std::string, std::uint64_t>{"game", 8}));
}

TEST(Scheduler, CancelAndIsInvokingByName) {
    World world;
    auto& timed = world.CreateObject("T").AddComponent<Timed>();
    timed.Schedule(1.0f);
    EXPECT_TRUE(timed.IsInvoking("Fire"));
    timed.CancelInvoke("Fire");
    EXPECT_FALSE(timed.IsInvoking("Fire"));
    // Two seconds, twice the delay, so a call that was still pending would have fired.
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);
    EXPECT_FALSE(timed.called);
}

TEST(Tweens, MoveAndTurnOverGameTimeAndEndOnTarget) {
    World world;
    engine::GameObject& camera = world.CreateObject("Camera");
    world.tweens().MoveTo(camera.transform(), {0, 0, -2}, 2.0f);
    world.tweens().RotateTo(camera.transform(), {0, 90, 0}, 2.0f);
    world.time().SetTimeScale(0.5f);
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);  // 1 game second: half way
    EXPECT_NEAR(camera.transform().position().z, -1.0f, 1e-3);
    // 120 frames would make exactly 2 game seconds on paper; the extra one covers a sum that
    // rounds to just below. Position is then compared exactly, since a finished move must land on
    // its target.
    for (int i = 0; i < 121; ++i) world.Tick(kFrame);
    EXPECT_EQ(camera.transform().position(), engine::Vec3(0, 0, -2));
    EXPECT_NEAR(camera.transform().eulerAngles().y, 90.0f, 1e-3);
    EXPECT_FALSE(world.tweens().IsTweening(camera.transform()));
}
