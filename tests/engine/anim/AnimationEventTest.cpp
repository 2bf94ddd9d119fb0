// Clip events: the named messages a clip sends to its object's behaviours as the playhead
// passes them, once per pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/InstalledWorld.h"
#include "AnimTestSupport.h"
#include "engine/anim/Animation.h"

namespace engine::animtest {
namespace {

// Plays clips built from short JSON strings on a single Rifle object and checks which messages its
// Listener receives, how often and in what order. A test names the messages to hear, adds an
// Animation that does not start by itself, calls Play and then runs the world frame by frame.
// Events go out while the world ticks, so the Listener's record is read only after the frames have
// run. Most clips here last one second, which makes an event's time equal to its normalised time
// and one pass equal to 60 frames.
class AnimationEvents : public testing::Test {
protected:
    Animation& Add(const std::string& clipJson) {
        return AddFilled<Animation>(rifle, [&](Animation& a) {
            a.clips = {Clip(clipJson.c_str())};
            a.playAutomatically = false;
        });
    }
    // The doubled braces are fmt's escape for a literal brace. The events text goes in unquoted,
    // so it must itself be a valid JSON array.
    static std::string Clip1s(const char* wrapMode, const char* events) {
        return fmt::format(R"({{"name": "Clip", "length": 1, "wrapMode": "{}", "events": {}}})", wrapMode, events);
    }

    // Members are built in the order declared: the rifle needs the world and the ears need the
    // rifle, so this order must stay.
    test_support::InstalledWorld world;
    GameObject& rifle = world.CreateObject("Rifle");
    Listener& ears = rifle.AddComponent<Listener>();
};

struct PassCase {
    const char* wrapMode;
    float eventTime;
    int frames;
    int expected;
};

class EventPasses : public AnimationEvents, public testing::WithParamInterface<PassCase> {};

TEST_P(EventPasses, FireOncePerPass) {
    const PassCase c = GetParam();
    ears.Hear("Mark");
    Add(Clip1s(c.wrapMode, fmt::format(R"([{{"time": {}, "message": "Mark"}}])", c.eventTime).c_str())).Play("Clip");
    RunFrames(world, c.frames);
    EXPECT_EQ(ears.Count("Mark"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WrapModes, EventPasses,
    testing::Values(PassCase{"loop", 0.5f, 192, 3},          // 3.2 s: at 0.5, 1.5, 2.5
                    PassCase{"loop", 0, 192, 4},             // at the start of each pass: 0, 1, 2, 3
                    PassCase{"loop", 1, 192, 3},             // at the end of each pass: 1, 2, 3
                    PassCase{"once", 1, 300, 1},             // held at the end: no repeats
                    PassCase{"once", 0, 300, 1},             // the start counts
                    PassCase{"clampForever", 0.9f, 300, 1},  // runs on past the end: once
                    PassCase{"pingPong", 0.25f, 150, 3},     // 2.5 s: forward 0.25, back 1.75, forward 2.25
                    PassCase{"pingPong", 1, 210, 2}),        // the turn at 1 and 3 s, once each
    [](const testing::TestParamInfo<PassCase>& param) {
        // A test name may not hold a dot, so the time is written in hundredths: 0.25 becomes at25.
        // Cases must still differ in mode, time or frames, or their names would clash.
        return fmt::format("{}_at{}_{}frames", param.param.wrapMode, static_cast<int>(param.param.eventTime * 100),
                           param.param.frames);
    });

TEST_F(AnimationEvents, ArgumentsReachTheHandler) {
    ears.Hear("Number");
    ears.Hear("Count");
    ears.Hear("Name");
    ears.Hear("Bare");
    Add(Clip1s("once", R"([{"time": 0.1, "message": "Number", "argument": 2.5},
                            {"time": 0.2, "message": "Count", "argument": 3},
                            {"time": 0.3, "message": "Name", "argument": "left"},
                            {"time": 0.4, "message": "Bare"}])")).Play("Clip");
    RunFrames(world, 60);
    // An assert, because the lines below index the arguments by position and would read past the
    // end if a message were missing.
    ASSERT_EQ(ears.heard, (std::vector<std::string>{"Number", "Count", "Name", "Bare"}));
    EXPECT_EQ(ears.arguments[0], MessageArg(2.5f));
    EXPECT_EQ(ears.arguments[1], MessageArg(3));
    EXPECT_EQ(ears.arguments[2], MessageArg(std::string("left")));
    EXPECT_EQ(ears.arguments[3], MessageArg());
}

TEST_F(AnimationEvents, ALongFrameSendsEveryPassInTheOrderPassed) {
    ears.Hear("A");
    ears.Hear("B");
    Animation& animation = AddFilled<Animation>(rifle, [](Animation& a) {
        // B is listed before A although it comes later in the clip, so the expected order can only
        // come from the event times. One game second passes A at 0.1 and B at 0.4, then A at 0.6
        // and B at 0.9.
        a.clips = {Clip(R"({"name": "Clip", "length": 0.5, "wrapMode": "loop",
                            "events": [{"time": 0.4, "message": "B"}, {"time": 0.1, "message": "A"}]})")};
        a.playAutomatically = false;
    });
    animation.Play("Clip");
    world.time().SetTimeScale(3);
    world.Tick(1.0 / 3.0);  // one frame of a whole game second: two passes
    EXPECT_EQ(ears.heard, (std::vector<std::string>{"A", "B", "A", "B"}));
}

TEST_F(AnimationEvents, BackwardPlaySendsEventsAsThePlayheadPassesThem) {
    ears.Hear("A");
    ears.Hear("B");
    Animation& animation = Add(Clip1s("once", R"([{"time": 0.2, "message": "A"}, {"time": 0.7, "message": "B"}])"));
    animation.Play("Clip");
    animation["Clip"]->SetSpeed(-1);
    // Play starts a clip at zero, so the playhead is put at the end after it. Going back from 1,
    // it meets B after 0.3 s and A after 0.8 s, and the 90 frames leave time to reach the start.
    animation["Clip"]->SetTime(1);
    RunFrames(world, 90);
    EXPECT_EQ(ears.heard, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(animation["Clip"]->normalizedTime(), 0) << "a once clip played backwards ends at its start";
}

TEST_F(AnimationEvents, HandlerMayRestartOrStopTheAnimation) {
    // Both events share one time, so a single frame passes both and the first handler acts before
    // the second message has gone out.
    Animation& animation = Add(Clip1s("once", R"([{"time": 0.5, "message": "Half"}, {"time": 0.5, "message": "Also"}])"));
    bool stop = false;
    // The flag is captured by reference, so setting it later changes what the next call does. The
    // cast to void gives both arms of the conditional the same type.
    ears.Hear("Half", [&] { stop ? animation.Stop() : void(animation.Play("Clip")); });
    ears.Hear("Also");
    animation.Play("Clip");
    RunFrames(world, 30);
    EXPECT_EQ(ears.Count("Half"), 1);
    EXPECT_EQ(ears.Count("Also"), 1) << "events already passed are still sent";
    EXPECT_EQ(animation["Clip"]->time(), 0) << "restarted by the handler";
    RunFrames(world, 30);
    EXPECT_EQ(ears.Count("Half"), 2);

    stop = true;
    RunFrames(world, 60);
    EXPECT_EQ(ears.Count("Half"), 3);
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationEvents, JumpingTheTimeSendsNothingBetween) {
    ears.Hear("Mark");
    Animation& animation = Add(Clip1s("loop", R"([{"time": 0.5, "message": "Mark"}])"));
    animation.Play("Clip");
    RunFrames(world, 6);
    // Six frames bring the clip to 0.1 s and the jump takes it to 0.9. Six more reach about 1.0,
    // so 0.5 is only ever jumped over, not played through.
    animation["Clip"]->SetNormalizedTime(0.9f);
    RunFrames(world, 6);
    EXPECT_EQ(ears.Count("Mark"), 0);
}

TEST_F(AnimationEvents, OnlyTheObjectsOwnBehavioursHearThem) {
    GameObject& parent = world.CreateObject("Holder");
    rifle.transform().SetParent(&parent.transform());
    Listener& parentEars = parent.AddComponent<Listener>();
    parentEars.Hear("Mark");
    ears.Hear("Mark");
    Add(Clip1s("once", R"([{"time": 0.1, "message": "Mark"}])")).Play("Clip");
    RunFrames(world, 30);
    EXPECT_EQ(ears.Count("Mark"), 1);
    EXPECT_EQ(parentEars.Count("Mark"), 0);
}

} // namespace
} // namespace engine::animtest
