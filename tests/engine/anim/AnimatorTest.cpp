// The animator: parameters, the state table, transitions on triggers, floats, bools, ints and
// exit times, and its timing in game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine::animtest {
namespace {

// The table most tests here share. Idle is listed first and is the state entered when no
// startState is named. All transitions but the last have duration 0, so a change of state leaves
// no fade behind; the one into Dead fades for 0.2 s. The two speed conditions are strict, so at
// exactly 0.5 neither Idle nor Run is left.
constexpr const char* kDogTable = R"({
  "parameters": [{"name": "speed", "type": "float"}, {"name": "Attack", "type": "trigger"},
                 {"name": "Died", "type": "bool"}, {"name": "Weapon", "type": "int", "value": 1}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run", "speed": 2},
             {"name": "Attack", "clip": "Bite"}, {"name": "Dead", "clip": "Die"}, {"name": "Aim", "clip": "Idle"}],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5}], "duration": 0},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.5}], "duration": 0},
    {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "trigger"}], "duration": 0},
    {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0},
    {"from": "Idle", "to": "Aim", "conditions": [{"parameter": "Weapon", "mode": "equals", "threshold": 2}], "duration": 0},
    {"from": "Aim", "to": "Idle", "conditions": [{"parameter": "Weapon", "mode": "notEqual", "threshold": 2}], "duration": 0},
    {"from": "*", "to": "Dead", "conditions": [{"parameter": "Died", "mode": "true"}], "duration": 0.2}]})";

// The lengths give round frame counts at 60 frames a second: a 1 s clip takes 60 frames, the 0.5 s
// Bite takes 30 and sends its event halfway through. Changing a length here shifts the frame
// numbers used in the tests below.
std::vector<std::shared_ptr<const AnimationClip>> DogClips() {
    return {Clip(R"({"name": "Idle", "length": 1, "wrapMode": "loop"})"),
            Clip(R"({"name": "Run", "length": 1, "wrapMode": "loop"})"),
            Clip(R"({"name": "Bite", "length": 0.5, "events": [{"time": 0.25, "message": "Bite"}]})"),
            Clip(R"({"name": "Die", "length": 1})")};
}

class AnimatorTest : public testing::Test {
protected:
    // Fills the component inside the AddFilled callback, enabled flag included, so a caller who
    // passes false gets an animator that has not yet entered a state. The clips are moved out of
    // the parameter, so the callback must run once and before Add returns.
    Animator& Add(const char* table, std::vector<std::shared_ptr<const AnimationClip>> clips, bool enabled = true) {
        return AddFilled<Animator>(dog, [&](Animator& a) {
            a.controller = Controller(table);
            a.clips = std::move(clips);
            a.SetEnabled(enabled);
        });
    }

    // Must stay above dog, whose initializer creates the object in this world; members are built
    // in the order they are declared.
    test_support::InstalledWorld world;
    GameObject& dog = world.CreateObject("Dog");
    // Stays empty unless a test adds a sink to the world's log that appends to it.
    std::vector<std::string> log;
};

TEST_F(AnimatorTest, EntersTheDefaultStateTheFirstTimeItIsEnabled) {
    Animator& animator = Add(kDogTable, DogClips(), false);
    RunFrames(world, 5);
    // An empty name means that no state has been entered, however many frames have gone by.
    EXPECT_EQ(animator.currentState(), "");

    // Enabling enters the state within the call itself: the name is there before another frame
    // runs.
    animator.SetEnabled(true);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(animator.normalizedTime(), 0);
    RunFrames(world, 30);
    // 30 frames are 0.5 s, half of the 1 s Idle clip.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionAndIsUsedUp) {
    Animator& animator = Add(kDogTable, DogClips());
    RunFrames(world, 3);
    animator.SetTrigger("Attack");
    // GetBool on a trigger tells whether it is still waiting to be used.
    EXPECT_TRUE(animator.GetBool("Attack"));

    // One frame both takes the transition and clears the trigger. The new state's time starts to
    // run with the next frame, which is why it still reads 0 here.
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_FALSE(animator.GetBool("Attack"));
    EXPECT_EQ(animator.normalizedTime(), 0) << "entered this frame";

    // 29 frames are 29/60 s, about 0.97 of the 0.5 s bite, so the exit time of 1 is not reached
    // yet.
    RunFrames(world, 29);
    EXPECT_EQ(animator.currentState(), "Attack");
    RunFrames(world, 1);  // the half-second bite reached its exit time
    EXPECT_EQ(animator.currentState(), "Idle");
    RunFrames(world, 30);
    EXPECT_EQ(animator.currentState(), "Idle") << "the trigger was used up: no second attack";
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatTestsItOrAReset) {
    Animator& animator = Add(kDogTable, DogClips());
    // Moves the dog to Run first, because the trigger has to be set in a state with no transition
    // that tests it.
    animator.SetFloat("speed", 1);
    RunFrames(world, 1);
    ASSERT_EQ(animator.currentState(), "Run");

    animator.SetTrigger("Attack");  // Run has no way to Attack
    RunFrames(world, 10);
    EXPECT_EQ(animator.currentState(), "Run");
    EXPECT_TRUE(animator.GetBool("Attack"));

    // Run to Idle takes the first frame. The trigger is still set, so Idle to Attack follows on
    // the second.
    animator.SetFloat("speed", 0);
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Idle");
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Attack") << "one transition per frame";

    // The bite needs 30 frames, so 40 bring the dog back to Idle with some to spare.
    RunFrames(world, 40);
    ASSERT_EQ(animator.currentState(), "Idle");
    animator.SetTrigger("Attack");
    // Set and reset with no frame in between, so no transition gets to see the trigger.
    animator.ResetTrigger("Attack");
    RunFrames(world, 5);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, FloatConditionsChooseTheStateAndTheStateSpeedApplies) {
    Animator& animator = Add(kDogTable, DogClips());
    // 0.5 has an exact binary form, so the comparison with the threshold is a true tie and not a
    // matter of rounding.
    animator.SetFloat("speed", 0.5f);  // neither greater nor less than 0.5
    RunFrames(world, 5);
    EXPECT_EQ(animator.currentState(), "Idle");

    animator.SetFloat("speed", 3.5f);
    EXPECT_EQ(animator.GetFloat("speed"), 3.5f);
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Run");
    // 15 frames are 0.25 s, and speed 2 turns them into 0.5 s of the 1 s clip. At speed 1 the
    // result would be 0.25.
    RunFrames(world, 15);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f) << "the Run state plays its clip at speed 2";

    animator.SetFloat("speed", 0.2f);
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, IntConditionsCompareWithTheThreshold) {
    Animator& animator = Add(kDogTable, DogClips());
    EXPECT_EQ(animator.GetInteger("Weapon"), 1) << "the starting value";
    // 2 meets the "equals" condition out of Idle. The 3 set below then meets "notEqual" out of
    // Aim, so the two transitions cannot undo each other while the value stays put.
    animator.SetInteger("Weapon", 2);
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Aim");
    animator.SetInteger("Weapon", 3);
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionFiresFromEveryStateButNotIntoItself) {
    Animator& animator = Add(kDogTable, DogClips());
    // Leaves the default state first, so that the "*" transition is tried from a state other than
    // Idle.
    animator.SetFloat("speed", 1);
    RunFrames(world, 10);
    ASSERT_EQ(animator.currentState(), "Run");

    animator.SetBool("Died", true);
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Dead");
    // 60 frames are the full second of the Die clip, and its time then holds at 1. If "*" also led
    // from Dead into Dead, the state would be entered again while Died is true and its time would
    // never get this far.
    RunFrames(world, 60);
    EXPECT_EQ(animator.currentState(), "Dead");
    EXPECT_EQ(animator.normalizedTime(), 1.0f) << "not restarted while the bool stays true";
}

TEST_F(AnimatorTest, ExitTimeHoldsATransitionWhoseConditionsAlreadyHold) {
    // Go is true from the table's starting value, so the exit time alone holds the transition
    // back. It is a fraction of the clip: 0.5 of the 1 s Idle clip is 30 frames, and after 29 the
    // time is only about 0.483.
    Animator& animator = Add(R"({
      "parameters": [{"name": "Go", "type": "bool", "value": true}],
      "states": [{"name": "Wind", "clip": "Idle"}, {"name": "Throw", "clip": "Run"}],
      "transitions": [{"from": "Wind", "to": "Throw", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"parameter": "Go", "mode": "true"}]}]})",
                             DogClips());
    RunFrames(world, 29);
    EXPECT_EQ(animator.currentState(), "Wind");
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Throw");
}

TEST_F(AnimatorTest, StateTimeIsExactUnderTimeScaling) {
    world.time().SetTimeScale(0.3f);
    Animator& animator = Add(kDogTable, DogClips());
    animator.SetFloat("speed", 1);
    // The entry frame adds no time to Run, so the 77 frames below are counted from zero.
    RunFrames(world, 1);
    ASSERT_EQ(animator.currentState(), "Run");
    RunFrames(world, 77);
    // Frames times frame length, time scale and state speed, over the clip length of 1: 77/60 *
    // 0.3 * 2 is about 0.77, which stays below 1, so looping does not come into it. The scale is
    // widened from 0.3f because the world was given a float, not the double 0.3.
    const double expected = 77 * kFrame * static_cast<double>(0.3f) * 2 / 1;
    EXPECT_FLOAT_EQ(animator.normalizedTime(), static_cast<float>(expected));
}

TEST_F(AnimatorTest, TransitionFadeLastsItsDurationInGameTime) {
    world.time().SetTimeScale(0.5f);
    Animator& animator = Add(kDogTable, DogClips());
    RunFrames(world, 2);
    animator.SetBool("Died", true);
    RunFrames(world, 1);
    ASSERT_EQ(animator.currentState(), "Dead");
    int frames = 0;
    // Idle goes on playing while it fades out, so the frames until it stops measure the fade. The
    // limit of 1000 makes a fade that never ends fail the test instead of hanging it.
    while (animator.State("Idle")->playing() && frames < 1000) {
        world.Tick(kFrame);
        ++frames;
    }
    // Each frame is 1/120 s of game time at half speed, and 0.2 s divided by that is 24.
    EXPECT_EQ(frames, 24) << "0.2 s of game time at half speed is 0.4 real s";
    EXPECT_EQ(animator.State("Dead")->weight(), 1.0f);
}

TEST_F(AnimatorTest, DisabledItHoldsButTakesParameters) {
    Animator& animator = Add(kDogTable, DogClips());
    RunFrames(world, 12);
    const float held = animator.normalizedTime();
    animator.SetEnabled(false);
    // Set while disabled, the value is kept, but no transition looks at it until the animator runs
    // again.
    animator.SetFloat("speed", 1);
    RunFrames(world, 30);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(animator.normalizedTime(), held);

    // Enabling again does not go back to the default state or take a transition by itself; the
    // first frame after it acts on the stored speed.
    animator.SetEnabled(true);
    EXPECT_EQ(animator.currentState(), "Idle") << "re-enabling keeps the state";
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Run");
}

TEST_F(AnimatorTest, ParametersWorkBeforeTheObjectWakes) {
    // The object is made inactive before the animator is added, so the component does not wake.
    // The parameters must come from the table even so, and a value set now must survive waking.
    dog.SetActive(false);
    Animator& animator = Add(kDogTable, DogClips());
    EXPECT_EQ(animator.GetInteger("Weapon"), 1);
    animator.SetFloat("speed", 2);
    EXPECT_EQ(animator.GetFloat("speed"), 2);
    dog.SetActive(true);
    RunFrames(world, 1);
    EXPECT_EQ(animator.currentState(), "Run");
}

TEST_F(AnimatorTest, AControllerSetAfterWakingIsBuiltAndEntered) {
    // Woken with no controller, then given one: its parameters must exist and it must play.
    Animator& animator = dog.AddComponent<Animator>();
    animator.clips = DogClips();
    RunFrames(world, 2);
    animator.controller = Controller(kDogTable);
    // Set straight after the controller is assigned, with no frame in between: the value must not
    // be lost or put back to the table's when the controller is built.
    animator.SetBool("Died", true);
    RunFrames(world, 2);
    EXPECT_TRUE(animator.GetBool("Died"));
    EXPECT_EQ(animator.currentState(), "Dead");
}

// Every candidate clip has a different length, so the length of a state shows which source its
// clip came from. Walk is in two of them: 1 s in the animator's own list and 2 s in the
// Animation's.
TEST_F(AnimatorTest, ClipsComeFromItsOwnListThenTheAnimationThenSharedClips) {
    auto shared = std::make_shared<AnimationClip>();
    shared->name = "Shared";
    shared->length = 4;
    world.assets().Add<AnimationClip>("Shared", shared);
    AddFilled<Animation>(dog, [](Animation& a) {
        a.clips = {Clip(R"({"name": "Walk", "length": 2, "wrapMode": "loop"})"),
                   Clip(R"({"name": "Sit", "length": 8, "wrapMode": "loop"})")};
        // Keeps the Animation from starting a clip of its own; it is here only as a source of
        // clips.
        a.playAutomatically = false;
    });
    Animator& animator = Add(R"({
      "states": [{"name": "A", "clip": "Walk"}, {"name": "B", "clip": "Sit"}, {"name": "C", "clip": "Shared"}],
      "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0}]})",
                             {Clip(R"({"name": "Walk", "length": 1, "wrapMode": "loop"})")});
    EXPECT_EQ(animator.State("A")->length(), 1) << "its own clip first";
    EXPECT_EQ(animator.State("B")->length(), 8) << "then the Animation's";
    EXPECT_EQ(animator.State("C")->length(), 4) << "then the shared one";
}

TEST_F(AnimatorTest, ClipEventsReachTheObjectsBehaviours) {
    Listener& ears = dog.AddComponent<Listener>();
    ears.Hear("Bite");
    Animator& animator = Add(kDogTable, DogClips());
    animator.SetTrigger("Attack");
    // Long enough for the whole bite and a stretch of Idle after it, so a count of 1 shows that
    // the event was neither lost nor sent twice.
    RunFrames(world, 60);
    EXPECT_EQ(ears.Count("Bite"), 1);
}

TEST_F(AnimatorTest, UnknownParametersAndMissingClipsAreLoggedOnce) {
    world.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
    Animator& animator = Add(R"({
      "parameters": [{"name": "Died", "type": "bool"}],
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Dead", "clip": "Nope"}],
      "transitions": [{"from": "*", "to": "Dead", "conditions": [{"parameter": "Died", "mode": "true"}]}]})",
                             DogClips());
    // Two sets of an unknown name must give one log line between them, and reading it gives 0.
    animator.SetFloat("Speed", 1);
    animator.SetFloat("Speed", 2);
    EXPECT_EQ(animator.GetFloat("Speed"), 0);
    // Died exists but is a bool. The call is refused and the value stays false; it is not
    // converted.
    animator.SetFloat("Died", 1);
    EXPECT_FALSE(animator.GetBool("Died"));

    animator.SetBool("Died", true);
    RunFrames(world, 3);
    EXPECT_EQ(animator.currentState(), "Dead") << "the table runs on without the clip";
    EXPECT_EQ(animator.normalizedTime(), 0);
    // Comparing the whole list also checks the order and that nothing else was logged. The missing
    // clip comes first, as it is found before any parameter is set, and running in the Dead state
    // does not report it again.
    EXPECT_EQ(log, (std::vector<std::string>{"/Dog: Animator: state \"Dead\": no clip named \"Nope\"",
                                             "/Dog: Animator: no parameter named \"Speed\"",
                                             "/Dog: Animator: \"Died\" is a bool parameter, not a float"}));
}

TEST_F(AnimatorTest, StartsInTheNamedStateAndGoesToStatesByName) {
    world.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
    Animator& animator = AddFilled<Animator>(dog, [](Animator& a) {
        a.controller = Controller(kDogTable);
        a.clips = DogClips();
        // Has to be in place when the first state is entered, so it is set in the callback with
        // the other fields.
        a.startState = "Run";
    });
    EXPECT_EQ(animator.currentState(), "Run");
    // The table has no transition from Run to Attack: CrossFade goes by state name alone. It
    // changes the state within the call, with no frame needed.
    EXPECT_TRUE(animator.CrossFade("Attack", 0));
    EXPECT_EQ(animator.currentState(), "Attack");
    // An unknown name returns false, logs a line and leaves the current state alone.
    EXPECT_FALSE(animator.CrossFade("Sleep"));
    EXPECT_EQ(animator.currentState(), "Attack");

    GameObject& other = world.CreateObject("Other");
    Animator& fallback = AddFilled<Animator>(other, [](Animator& a) {
        a.controller = Controller(kDogTable);
        a.clips = DogClips();
        a.startState = "Nap";
    });
    EXPECT_EQ(fallback.currentState(), "Idle");
    EXPECT_EQ(log, (std::vector<std::string>{"/Dog: Animator: no state named \"Sleep\"",
                                             "/Other: Animator: startState: no state named \"Nap\"; starting in the default state"}));
}

TEST_F(AnimatorTest, FadeInBlendsTheFirstStateFromThePoseThePartsHave) {
    // A body posed by someone else (a dead body copying the pose of the moment of death).
    GameObject& arm = world.CreateObject("Arm", &dog.transform());
    // The clip holds the arm at y 0 throughout, so starting from y 1 the height shows directly how
    // much of the old pose is left in the blend.
    arm.transform().SetLocalPosition({0, 1, 0});
    auto fall = Clip(R"({"name": "Fall", "length": 1, "wrapMode": "clampForever",
                         "curves": [{"path": "Arm", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]})");
    constexpr const char* table = R"({"states": [{"name": "Down", "clip": "Fall"}]})";
    AddFilled<Animator>(dog, [&](Animator& a) {
        a.controller = Controller(table);
        a.clips = {fall};
        a.fadeIn = 0.5f;
    });
    // One frame is about 0.03 of the 0.5 s fade, so y can have dropped only to about 0.97.
    RunFrames(world, 1);
    EXPECT_GT(arm.transform().localPosition().y, 0.9f) << "starts from where the arm was";
    // 15 frames in all are 0.25 s, half the fade, so y is near 0.5. The tolerance of 0.05 covers a
    // difference of one frame, about 0.033.
    RunFrames(world, 14);
    EXPECT_NEAR(arm.transform().localPosition().y, 0.5f, 0.05f);
    // 45 frames in all are 0.75 s, well past the fade, so only the clip's own pose is left.
    RunFrames(world, 30);
    EXPECT_NEAR(arm.transform().localPosition().y, 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, OffsetStartsDifferByObjectAndRepeatFromRunToRun) {
    // Each call builds a new world, so two equal results cannot come from shared state. No frame
    // is run, so the time returned is the starting offset itself; the objects differ in nothing
    // but their names.
    auto first = [&](const char* name) {
        World w;
        GameObject& object = w.CreateObject(name);
        Animator& a = AddFilled<Animator>(object, [](Animator& x) {
            x.controller = Controller(kDogTable);
            x.clips = DogClips();
            x.offsetStart = true;
        });
        return a.normalizedTime();
    };
    EXPECT_EQ(first("Guard_1"), first("Guard_1"));
    EXPECT_NE(first("Guard_1"), first("Guard_2"));
    EXPECT_NE(first("Guard_1"), 0);
}

} // namespace
} // namespace engine::animtest
