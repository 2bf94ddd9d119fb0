// Clip time in game time: normalised time under time scaling, restarts, wrap modes, fades,
// and holding while disabled.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "tests/InstalledWorld.h"
#include "AnimTestSupport.h"
#include "engine/anim/Animation.h"

namespace engine::animtest {
namespace {

// Bolt slides 1 unit along z per second of clip time.
std::shared_ptr<const AnimationClip> Slide(const char* name, float length, const char* wrapMode) {
    // The length serves as the last key's time and as its z, so within the first pass the bolt's z
    // equals the clip time in seconds. With length 2 the last key is at 2 s and z 2, and after 1 s
    // the bolt is at 1. Doubled braces are fmt's escape for literal ones.
    const std::string json = fmt::format(
        R"({{"name": "{}", "length": {}, "wrapMode": "{}",
             "curves": [{{"path": "Bolt", "position": [{{"time": 0, "value": [0, 0, 0]}}, {{"time": {}, "value": [0, 0, {}]}}]}}]}})",
        name, length, wrapMode, length, length);
    return Clip(json.c_str());
}

class AnimationTiming : public testing::Test {
protected:
    // By default the clip waits for Play and there is no default clip. The vector and the name are
    // taken by value and moved into the component while it is being filled.
    Animation& Add(std::vector<std::shared_ptr<const AnimationClip>> clips, bool playAutomatically = false,
                   std::string defaultClip = "") {
        return AddFilled<Animation>(rifle, [&](Animation& a) {
            a.clips = std::move(clips);
            a.playAutomatically = playAutomatically;
            a.defaultClip = std::move(defaultClip);
        });
    }
    // Shows the clip time as the pose sees it, after wrapping: a looping one-second clip at 1.25 s
    // gives 0.25.
    float BoltZ() const { return bolt.transform().localPosition().z; }

    test_support::InstalledWorld world;
    GameObject& rifle = world.CreateObject("Rifle");
    GameObject& bolt = world.CreateObject("Bolt", &rifle.transform());
};

struct ScaleCase {
    float timeScale;
    float speed;
    int frames;
};

class NormalizedTimeUnderScale : public AnimationTiming, public testing::WithParamInterface<ScaleCase> {};

TEST_P(NormalizedTimeUnderScale, IsFramesTimesStepTimesScaleTimesSpeedOverLength) {
    const ScaleCase c = GetParam();
    world.time().SetTimeScale(c.timeScale);
    Animation& animation = Add({Slide("Idle", 2, "loop")});
    ASSERT_TRUE(animation.Play("Idle"));
    animation["Idle"]->SetSpeed(c.speed);

    RunFrames(world, c.frames);

    // The scale is widened from its float value, so the sum uses what the world was really given
    // for 0.3f and not the decimal 0.3. The 2 is the clip's length. For the first case this gives
    // 45 / 60 / 2 = 0.375.
    const double expected = c.frames * kFrame * static_cast<double>(c.timeScale) * c.speed / 2.0;
    // EXPECT_FLOAT_EQ allows only four units in the last place, so a time added up over hundreds
    // of frames must not drift from the single product.
    EXPECT_FLOAT_EQ(animation["Idle"]->normalizedTime(), static_cast<float>(expected));
    EXPECT_FLOAT_EQ(animation["Idle"]->time(), static_cast<float>(expected * 2.0));
}

// The extremes matter most. At a scale of 1e-7 each frame adds under two billionths of a second,
// which must not be lost, and a speed of -1 takes a looping clip's normalised time below zero, to
// -0.125.
INSTANTIATE_TEST_SUITE_P(TimeScales, NormalizedTimeUnderScale,
                         testing::Values(ScaleCase{1, 1, 45}, ScaleCase{0.3f, 1, 100}, ScaleCase{0.3f, 0.5f, 333},
                                         ScaleCase{0.01f, 2, 600}, ScaleCase{0.004f, 1, 1000}, ScaleCase{0.001f, 1.5f, 90},
                                         ScaleCase{1e-7f, 1, 120}, ScaleCase{0.5f, -1, 30}));

TEST_F(AnimationTiming, TimeFollowsEveryChangeOfTheTimeScale) {
    Animation& animation = Add({Slide("Idle", 4, "loop")});
    animation.Play("Idle");
    RunFrames(world, 30);
    world.time().SetTimeScale(0.3f);
    RunFrames(world, 100);
    world.time().SetTimeScale(0.01f);
    RunFrames(world, 50);

    // Each stretch counts at the scale in force while it ran: 30 + 30 + 0.5 frames' worth, about
    // 1.008 s. That is short of the clip's 4 s, so the bolt's z can be compared without wrapping.
    const double played = kFrame * (30 + 100 * static_cast<double>(0.3f) + 50 * static_cast<double>(0.01f));
    EXPECT_FLOAT_EQ(animation["Idle"]->normalizedTime(), static_cast<float>(played / 4));
    EXPECT_FLOAT_EQ(BoltZ(), static_cast<float>(played));
}

TEST_F(AnimationTiming, PlayRestartsFromTheStartAndStopsTheOthers) {
    Animation& animation = Add({Slide("Idle", 2, "loop"), Slide("Shoot", 0.5f, "once")});
    animation.Play("Shoot");
    RunFrames(world, 10);
    animation.Play("Idle");
    // No frame has run since Play, so the other clip has to be stopped, rewound and stripped of
    // its weight within the call itself.
    EXPECT_FALSE(animation.IsPlaying("Shoot"));
    EXPECT_EQ(animation["Shoot"]->time(), 0);
    EXPECT_EQ(animation["Shoot"]->weight(), 0);

    RunFrames(world, 30);
    // Makes sure Idle has moved on (30 frames of a 2 s clip give 0.25), or the zero after the
    // restart would prove nothing.
    ASSERT_GT(animation["Idle"]->normalizedTime(), 0.2f);
    animation.Play("Idle");
    EXPECT_EQ(animation["Idle"]->normalizedTime(), 0);
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    RunFrames(world, 1);
    EXPECT_FLOAT_EQ(animation["Idle"]->normalizedTime(), static_cast<float>(kFrame / 2));
}

// Frame steps are floats: at 60 fps 30 steps overshoot 0.5 s a little, at 50 fps 25 steps fall
// short of it. Either way the clip ends on the frame its length is played.
struct EndCase {
    double frameSeconds;
    float timeScale;
    float length;
    // The number of the very frame on which the clip must end, not just a running time. At 50 fps
    // and half speed, 0.6 s takes 0.6 / 0.5 * 50 = 60 frames.
    int frames;
};

class OnceClipEnd : public AnimationTiming, public testing::WithParamInterface<EndCase> {};

TEST_P(OnceClipEnd, ReachesExactlyOneAndStaysUntilStopped) {
    const EndCase c = GetParam();
    world.time().SetTimeScale(c.timeScale);
    Animation& animation = Add({Slide("Shoot", c.length, "once")});
    animation.Play("Shoot");
    // Stops one frame short, so the checks before and after the next tick pin the end to that
    // frame.
    for (int i = 0; i < c.frames - 1; ++i) world.Tick(c.frameSeconds);
    EXPECT_LT(animation["Shoot"]->normalizedTime(), 1);
    EXPECT_TRUE(animation.IsPlaying("Shoot"));

    world.Tick(c.frameSeconds);
    // Compared exactly: the end is a clean 1 even when the summed steps land slightly to either
    // side of it. The clip stops counting as playing on the same frame, though its time and pose
    // stay.
    EXPECT_EQ(animation["Shoot"]->normalizedTime(), 1.0f);
    EXPECT_FALSE(animation.IsPlaying("Shoot"));
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(BoltZ(), c.length) << "the last key's pose";

    for (int i = 0; i < 100; ++i) world.Tick(c.frameSeconds);
    EXPECT_EQ(animation["Shoot"]->normalizedTime(), 1.0f);
    EXPECT_EQ(BoltZ(), c.length);

    animation.Stop();
    EXPECT_EQ(animation["Shoot"]->normalizedTime(), 0);
    // Frames are run after Stop because a clip still being sampled at time zero would pull the
    // bolt back to z 0.
    RunFrames(world, 5);
    EXPECT_EQ(BoltZ(), c.length) << "stopping leaves the parts where they are";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, OnceClipEnd,
                         testing::Values(EndCase{1.0 / 60, 1, 0.5f, 30}, EndCase{1.0 / 50, 1, 0.5f, 25},
                                         EndCase{1.0 / 50, 0.5f, 0.6f, 60}, EndCase{1.0 / 60, 0.3f, 0.6f, 120}));

// The normalised time runs on past 1 in every mode but once, while z shows where the wrapped clip
// stands. After 75 frames, or 1.25 s, loop is at 0.25, pingPong is on its way back at 0.75 and
// clampForever stays at 1. After 135 frames pingPong is going forward again, at 0.25.
struct WrapCase {
    const char* wrapMode;
    int frames;
    float normalizedTime;
    float boltZ;
    bool playing;
};

class WrapModes : public AnimationTiming, public testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModes, SampleAndNormalisedTime) {
    const WrapCase c = GetParam();
    Animation& animation = Add({Slide("Clip", 1, c.wrapMode)});
    animation.Play("Clip");
    RunFrames(world, c.frames);
    EXPECT_NEAR(animation["Clip"]->normalizedTime(), c.normalizedTime, 1e-5);
    EXPECT_NEAR(BoltZ(), c.boltZ, 1e-5);
    EXPECT_EQ(animation.IsPlaying("Clip"), c.playing);
}

INSTANTIATE_TEST_SUITE_P(AllModes, WrapModes,
                         testing::Values(WrapCase{"once", 75, 1, 1, false}, WrapCase{"loop", 75, 1.25f, 0.25f, true},
                                         WrapCase{"loop", 135, 2.25f, 0.25f, true}, WrapCase{"pingPong", 75, 1.25f, 0.75f, true},
                                         WrapCase{"pingPong", 135, 2.25f, 0.25f, true},
                                         WrapCase{"clampForever", 75, 1.25f, 1, true}),
                         [](const testing::TestParamInfo<WrapCase>& param) {
                             return fmt::format("{}_{}frames", param.param.wrapMode, param.param.frames);
                         });

struct FadeCase {
    double frameSeconds;
    float timeScale;
    float fadeSeconds;
    // Follows from the other three as fade / scale / frame: 0.5 / 0.3 * 60 = 100, and 0.3 / 0.01 *
    // 60 = 1800.
    int frames;
};

class CrossFadeLength : public AnimationTiming, public testing::WithParamInterface<FadeCase> {};

TEST_P(CrossFadeLength, IsTheFadeTimeOverTheTimeScaleInRealSeconds) {
    const FadeCase c = GetParam();
    world.time().SetTimeScale(c.timeScale);
    Animation& animation = Add({Slide("Idle", 1, "loop"), Slide("Walk", 1, "loop")});
    animation.Play("Idle");
    RunFrames(world, 10);
    ASSERT_TRUE(animation.CrossFade("Walk", c.fadeSeconds));

    const int half = c.frames / 2;
    for (int i = 0; i < half; ++i) world.Tick(c.frameSeconds);
    // Taken from the whole frames actually run, because an odd count has no exact middle: 25
    // frames give a half of 12 and a share of 0.48.
    const float share = static_cast<float>(half) / static_cast<float>(c.frames);
    EXPECT_NEAR(animation["Walk"]->weight(), share, 1e-4);
    EXPECT_NEAR(animation["Idle"]->weight(), 1 - share, 1e-4);

    int frames = half;
    // The limit keeps a fade that never ends from hanging the test. It must stay above the longest
    // case, 1800 frames.
    while (animation.IsPlaying("Idle") && frames < 10000) {
        world.Tick(c.frameSeconds);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    const double realSeconds = static_cast<double>(c.fadeSeconds) / static_cast<double>(c.timeScale);
    EXPECT_NEAR(frames * c.frameSeconds, realSeconds, realSeconds * 1e-6);
    EXPECT_EQ(animation["Walk"]->weight(), 1.0f);
    EXPECT_EQ(animation["Idle"]->weight(), 0.0f);
    EXPECT_EQ(animation["Idle"]->time(), 0.0f) << "a faded-out clip is rewound";
}

INSTANTIATE_TEST_SUITE_P(SlowMotion, CrossFadeLength,
                         testing::Values(FadeCase{1.0 / 60, 0.3f, 0.5f, 100}, FadeCase{1.0 / 50, 1, 0.5f, 25},
                                         FadeCase{1.0 / 50, 0.5f, 0.6f, 60}, FadeCase{1.0 / 60, 0.01f, 0.3f, 1800}));

TEST_F(AnimationTiming, CrossFadeRepeatedEveryFrameNeitherRestartsNorStretches) {
    Animation& animation = Add({Slide("Idle", 1, "loop"), Slide("Run", 1, "loop")});
    animation.Play("Idle");
    int frames = 0;
    while (animation.IsPlaying("Idle") && frames < 1000) {
        // Asking again for a clip that is already fading in must leave the running fade alone. If
        // each call began a new one, Idle would never fade out and the loop would run to its
        // limit.
        animation.CrossFade("Run", 0.5f);
        world.Tick(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    // Half a second of clip time for 30 frames shows that Run itself was not rewound by the
    // repeated calls either.
    EXPECT_FLOAT_EQ(animation["Run"]->time(), static_cast<float>(30 * kFrame));
}

TEST_F(AnimationTiming, CrossFadeKeepsThePlayingClipsTimeAndStartsOthersFromZero) {
    Animation& animation = Add({Slide("Idle", 2, "loop"), Slide("Walk", 2, "loop"), Slide("Shoot", 0.5f, "once")});
    animation.Play("Idle");
    RunFrames(world, 30);
    const float idleTime = animation["Idle"]->time();
    animation.CrossFade("Walk", 0.2f);
    EXPECT_EQ(animation["Walk"]->time(), 0);
    animation.CrossFade("Idle", 0.2f);  // Idle is still fading out: it plays on where it is
    EXPECT_EQ(animation["Idle"]->time(), idleTime);

    animation.Play("Shoot");
    // Forty frames are about 0.67 s, enough to finish the half-second clip.
    RunFrames(world, 40);
    ASSERT_EQ(animation["Shoot"]->normalizedTime(), 1.0f);
    animation.CrossFade("Shoot", 0.2f);  // a finished once clip is not playing: it starts over
    EXPECT_EQ(animation["Shoot"]->normalizedTime(), 0);
    EXPECT_TRUE(animation.IsPlaying("Shoot"));
}

TEST_F(AnimationTiming, DisabledComponentOrInactiveObjectHoldsTheClip) {
    Animation& animation = Add({Slide("Idle", 4, "loop")});
    animation.Play("Idle");
    RunFrames(world, 20);
    const float held = animation["Idle"]->normalizedTime();
    const float heldZ = BoltZ();

    animation.SetEnabled(false);
    RunFrames(world, 40);
    EXPECT_EQ(animation["Idle"]->normalizedTime(), held);
    EXPECT_EQ(BoltZ(), heldZ);

    // The component is enabled again before the object is switched off, so each of the two ways of
    // holding is tested by itself.
    animation.SetEnabled(true);
    rifle.SetActive(false);
    RunFrames(world, 40);
    EXPECT_EQ(animation["Idle"]->normalizedTime(), held);

    rifle.SetActive(true);
    RunFrames(world, 10);
    // Only the 20 frames before the holds and the 10 after them count; the 80 in between add
    // nothing. Thirty frames are 0.5 s, or 0.125 of the clip.
    EXPECT_FLOAT_EQ(animation["Idle"]->normalizedTime(), static_cast<float>(30 * kFrame / 4));
}

TEST_F(AnimationTiming, PlayAutomaticallyStartsTheDefaultClipWhenEnabled) {
    // Uses AddFilled directly, because Add would set playAutomatically to false. It is left
    // untouched here, so the clip starting below depends on that member being true by default.
    auto& prop = AddFilled<Animation>(rifle, [](Animation& a) {
        a.clips = {Slide("Spin", 1, "loop")};
        a.defaultClip = "Spin";
        a.SetEnabled(false);  // as a scene sets a prop that the game switches on later
    });
    RunFrames(world, 5);
    EXPECT_FALSE(prop.isPlaying());

    prop.SetEnabled(true);
    // Checked before any frame runs: enabling the component starts the clip at once.
    EXPECT_TRUE(prop.IsPlaying("Spin"));
    EXPECT_EQ(prop["Spin"]->time(), 0);
    RunFrames(world, 30);

    prop.SetEnabled(false);
    prop.SetEnabled(true);  // still playing: not restarted
    // The 30 frames played before the switch still stand. A restart would have given 0.
    EXPECT_FLOAT_EQ(prop["Spin"]->time(), 0.5f);
}

TEST_F(AnimationTiming, QueuedClipStartsWhenNothingPlaysAnyMore) {
    Animation& animation = Add({Slide("Shoot", 0.5f, "once"), Slide("Idle", 1, "loop")});
    ASSERT_TRUE(animation.PlayQueued("Idle"));  // nothing plays: at once
    EXPECT_TRUE(animation.IsPlaying("Idle"));

    animation.Play("Shoot");
    animation.PlayQueued("Idle");
    EXPECT_FALSE(animation.IsPlaying("Idle"));
    // Shoot lasts 30 frames, so after 29 the queue must still wait. Idle then starts on the frame
    // Shoot ends, with its time at 0, so it takes no share of that frame.
    RunFrames(world, 29);
    EXPECT_FALSE(animation.IsPlaying("Idle"));
    RunFrames(world, 1);
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    EXPECT_EQ(animation["Idle"]->time(), 0);
    EXPECT_FALSE(animation.PlayQueued("Nope"));
}

TEST_F(AnimationTiming, UnknownClipsAreRefusedAndLoggedOnce) {
    std::vector<std::string> lines;
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    Animation& animation = Add({Slide("Idle", 1, "loop")});
    EXPECT_FALSE(animation.Play("Reload"));
    EXPECT_FALSE(animation.CrossFade("Reload", 0.5f));
    EXPECT_EQ(animation["Reload"], nullptr);
    EXPECT_FALSE(animation.Play());  // no default clip
    // Play and CrossFade were refused for the same name, yet it gives one line; the missing
    // default clip gives the other.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "/Rifle: Animation: no clip named \"Reload\"");
    EXPECT_EQ(lines[1], "/Rifle: Animation: no default clip");
}

TEST_F(AnimationTiming, MissingDefaultClipIsReportedOnceAndNothingPlays) {
    std::vector<std::string> lines;
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    // Automatic play is on and the default name has one letter too many, so the component fails to
    // find its clip without the test calling Play.
    Animation& animation = Add({Slide("Spin", 1, "loop")}, true, "Spinn");
    RunFrames(world, 3);
    EXPECT_FALSE(animation.isPlaying());
    // Comparing the whole list also proves that the message did not come again during the three
    // frames.
    EXPECT_EQ(lines, (std::vector<std::string>{"/Rifle: Animation: the default clip \"Spinn\" is not among its clips"}));
}

TEST_F(AnimationTiming, ClipsCanBeReachedBeforeTheObjectWakes) {
    // Switched off before the component is added, so the lookup, the speed and the Play call below
    // all reach a component that has not woken yet.
    rifle.SetActive(false);
    Animation& animation = Add({Slide("deer_died", 1, "once")});
    ASSERT_NE(animation["deer_died"], nullptr);
    animation["deer_died"]->SetSpeed(0.5f);
    animation.Play("deer_died");
    rifle.SetActive(true);
    RunFrames(world, 60);
    // Sixty frames at half speed give half of the one-second clip, so both the speed and the Play
    // made while the object was inactive were kept.
    EXPECT_FLOAT_EQ(animation["deer_died"]->normalizedTime(), 0.5f);
}

} // namespace
} // namespace engine::animtest
