/*
 * Feeds device events to Input the way a host would and checks what the game reads back. Events
 * queue up until world.Tick, which turns them into the held, down and up state of that frame, so
 * most tests send events, call Frame and then read. When one key or finger gets both a press and a
 * release before a frame, the second change waits for the next frame so that neither is lost.
 * Buttons and axes are built on top from keys, mouse, pad and host values, and pointer listeners
 * see finger events and may claim them.
 */
#include "tests/InstalledWorld.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

struct InputTest : ::testing::Test {
    test_support::InstalledWorld world;
    // Must stay below world: members are initialised in the order they are declared, and this one
    // is looked up from the world.
    Input& input = Input::Of(world);
    void Frame() { world.Tick(kFrame); }
};

// One frame's reading of a button. The defaulted comparison lets whole recordings be compared as
// vectors.
struct Edges {
    bool held, down, up;
    friend bool operator==(const Edges&, const Edges&) = default;
};
// Lets GoogleTest print readable values on a failure; it has to be in the same namespace as Edges
// to be found.
std::ostream& operator<<(std::ostream& out, const Edges& e) {
    return out << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}

// Reads a button from inside Update, where the game reads it.
struct ButtonRecorder : engine::Behaviour {
    std::string button;
    std::vector<Edges> frames;
    void Update() override {
        const Input& in = Input::Of(world());
        frames.push_back({in.GetButton(button), in.GetButtonDown(button), in.GetButtonUp(button)});
    }
};

// Five frames give five records, because Update already runs in the first one. The press shows as
// down and held together, then held alone, and the release shows as up with held already false.
TEST_F(InputTest, ButtonEdgesLastExactlyOneFrameAsSeenByBehaviours) {
    auto& recorder = world.CreateObject("Recorder").AddComponent<ButtonRecorder>();
    recorder.button = "Fire1";
    input.SetMouseCaptured(true);  // a free mouse is a finger, and fires nothing
    Frame();  // Start runs; Update sees nothing yet
    input.MouseButtonDown(0);
    Frame();
    Frame();
    input.MouseButtonUp(0);
    Frame();
    Frame();
    const std::vector<Edges> expected = {
        {false, false, false}, {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    EXPECT_EQ(recorder.frames, expected);
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameAreSplitOverTwoFrames) {
    input.KeyDown(Key::Space);
    input.KeyUp(Key::Space);
    // The press takes this frame and the release is put off to the next, so a tap shorter than a
    // frame is still seen by code that polls once per frame.
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetButtonUp("Jump"));
}

TEST_F(InputTest, ReleaseAndPressAgainWithinOneFrameGiveBothEdgesInOrder) {
    input.KeyDown(Key::R);
    Frame();
    input.KeyUp(Key::R);
    input.KeyDown(Key::R);
    // The key was held, so the release comes first and the new press waits. Applying both at once
    // would leave the key looking held throughout, with no edge to read.
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::R));
    EXPECT_FALSE(input.GetKeyDown(Key::R));
    EXPECT_FALSE(input.GetKey(Key::R));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::R));
    EXPECT_TRUE(input.GetKey(Key::R));
}

TEST_F(InputTest, DeferringOneKeyDoesNotDelayAnother) {
    input.KeyDown(Key::Q);
    input.KeyUp(Key::Q);
    input.KeyDown(Key::Z);
    // Q's release has to wait a frame, but Z's press was sent after it and still arrives now: the
    // waiting is per key and does not block the rest of the queue.
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Q));
    EXPECT_TRUE(input.GetKeyDown(Key::Z));
}

TEST_F(InputTest, KeyRepeatsAndUnmatchedReleasesChangeNothing) {
    // A release without a press before it must give no up edge.
    input.KeyUp(Key::W);  // held before the world existed
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::W));
    input.KeyDown(Key::W);
    Frame();
    input.KeyDown(Key::W);  // the system's key repeat
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
}

TEST_F(InputTest, VirtualButtonsCombineTheirSources) {
    // "Fire2" is the right mouse button or left alt: one down edge while either holds it.
    input.MouseButtonDown(1);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Fire2"));
    input.KeyDown(Key::LeftAlt);
    Frame();
    // Left alt went down this frame, but the button was already held by the mouse. Edges belong to
    // the combined state, so there is one down at the first source and one up when the last lets
    // go.
    EXPECT_FALSE(input.GetButtonDown("Fire2"));
    input.MouseButtonUp(1);
    Frame();
    EXPECT_TRUE(input.GetButton("Fire2"));
    EXPECT_FALSE(input.GetButtonUp("Fire2"));
    input.KeyUp(Key::LeftAlt);
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Fire2"));
}

TEST(KeyNames, EveryKeyRoundTripsAndLookupIgnoresCase) {
    // Casting each number in the range relies on the keys being numbered without gaps, with Count
    // last.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
    }
    EXPECT_EQ(engine::KeyFromName("Left Shift"), Key::LeftShift);
    EXPECT_EQ(engine::KeyFromName("R"), Key::R);
    // A second name for the same key. The loop above only tries the names that KeyName returns, so
    // this one needs its own check.
    EXPECT_EQ(engine::KeyFromName("enter"), Key::Return);
    EXPECT_EQ(engine::KeyFromName("hyper"), Key::None);
    EXPECT_EQ(engine::KeyFromName(""), Key::None);
}

TEST_F(InputTest, KeysByNameAndUnknownNamesAreLoggedOnce) {
    std::vector<std::string> lines;
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    input.KeyDown(Key::LeftShift);
    Frame();
    EXPECT_TRUE(input.GetKey("left shift"));
    EXPECT_TRUE(input.GetKeyDown("left shift"));
    EXPECT_FALSE(input.GetKey("hyper"));
    // Asked twice on purpose: the list below holds one line for it. A misspelt name reads as 0 or
    // false each time, without filling the log every frame.
    EXPECT_FALSE(input.GetKey("hyper"));
    EXPECT_EQ(input.GetAxis("Strafe"), 0);
    EXPECT_FALSE(input.GetButtonDown("Fire9"));
    const std::vector<std::string> expected = {"Input: no key named \"hyper\"", "Input: no axis named \"Strafe\"",
                                               "Input: no button named \"Fire9\""};
    EXPECT_EQ(lines, expected);
}

TEST_F(InputTest, KeyAxesAreRawAtOnceAndSmoothedAtThreeUnitsPerSecond) {
    input.KeyDown(Key::D);
    world.Tick(0.1);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);
    // 0.1 s at 3 units per second. The next 0.3 s would bring the total to 1.2, which stops at 1.
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f);
    world.Tick(0.3);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 1.0f, 1e-5f);
    // Reversing snaps through zero instead of gliding back.
    input.KeyUp(Key::D);
    input.KeyDown(Key::LeftArrow);
    world.Tick(0.1);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1);
    // Gliding back from 1 would give 0.7 here. The value is set to zero on reversal and then moves
    // 0.3 the other way.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5f);
    input.KeyUp(Key::LeftArrow);
    world.Tick(0.05);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
    // With no key held the value returns to zero at the same rate: -0.3 plus 0.05 * 3.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.15f, 1e-5f);
    // Opposite keys cancel.
    input.KeyDown(Key::W);
    input.KeyDown(Key::S);
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
}

TEST_F(InputTest, HostAxisValuesAddToKeysAndClamp) {
    input.SetAxisValue("Vertical", 0.5f);
    input.KeyDown(Key::W);
    Frame();
    // 1 from the key plus 0.5 from the host is 1.5, clamped to 1. The host's part stays until it
    // is set again, so 0.5 remains once the key is up.
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1);
    input.KeyUp(Key::W);
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.5f);
    input.SetAxisValue("Throttle", 0.25f);  // a host's own axis is known once set
    EXPECT_EQ(input.GetAxis("Throttle"), 0.25f);
}

TEST_F(InputTest, MouseAxesAreTheCapturedMouseMovementWithYUp) {
    input.SetMouseCaptured(true);
    input.MouseMove({100, 100});  // the first report is where the cursor happened to be: dropped
    Frame();
    EXPECT_TRUE(input.mouseCaptured());
    EXPECT_EQ(input.GetAxis("Mouse X"), 0);
    input.MouseMove({104, 90});
    input.MouseMove({110, 80});
    input.MouseScroll(1);
    Frame();
    // Both moves count together, from 100 to 110. The dropped first report gave no motion but
    // still set the position that this one is measured from.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.1f);  // 10 px x 0.01
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0.2f);  // 20 px up
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.1f);
    EXPECT_EQ(input.mousePosition(), (Vec2{110, 80}));
    // In raw pixels with y down, unlike the "Mouse Y" axis, which turns the same -20 into +0.2.
    EXPECT_EQ(input.mouseDelta(), (Vec2{10, -20}));
    // A captured cursor stands still; the device's own motion goes on.
    input.MouseMove({110, 80}, {-30, 0});
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), -0.3f);
    // A frame without mouse events reads zero; movement is not carried over.
    Frame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, JumpsOfTheCursorNeverTurnTheView) {
    // Each step: what happens before a 40 px move, and the "Mouse X" that move gives.
    struct Step {
        const char* what;
        std::function<void()> before;
        float mouseX;
    };
    // The steps share one Input and depend on their order, since each starts from the capture
    // state the previous one left.
    const std::vector<Step> steps = {
        {"the very first report: where the cursor happened to be", [] {}, 0},
        {"free mouse: it points (a finger on desktop), it does not look", [] {}, 0},
        {"captured: the first motion is the cursor being caught", [&] { input.SetMouseCaptured(true); }, 0},
        {"captured, a real movement", [] {}, 0.4f},
        {"the window got the focus back", [&] { input.DropNextMouseMotion(); }, 0},
        {"captured again after that jump", [] {}, 0.4f},
        {"let go, caught again: the jump is dropped", [&] {
             input.SetMouseCaptured(false);
             // Lets the release take effect before the capture is asked for again; otherwise the
             // mouse might count as held all along.
             Frame();
             input.SetMouseCaptured(true);
         }, 0},
    };
    float x = 0;
    Frame();
    for (const Step& step : steps) {
        step.before();
        // A change of capture takes effect in a frame, so one is run here to make the move below
        // arrive in the new state.
        if (input.mouseCaptureWanted() != input.mouseCaptured()) Frame();
        // The cursor keeps going right, so each move is 40 px from the last. A jump that wasn't
        // dropped would show as 0.4.
        x += 40;
        input.MouseMove({x, 0});
        Frame();
        EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), step.mouseX) << step.what;
    }
}

TEST_F(InputTest, ACapturedMouseClicksButtonsAndTouchesNothing) {
    input.MouseMove({30, 40});
    input.MouseButtonDown(0);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);  // free: the mouse is a finger
    EXPECT_FALSE(input.GetButton("Fire1")) << "a finger presses what it points at, it does not fire";
    EXPECT_TRUE(input.GetMouseButton(0));
    input.SetMouseCaptured(true);
    Frame();
    // The second frame is needed because a lifted finger is still listed for one frame with its
    // last phase.
    Frame();
    EXPECT_EQ(input.touchCount(), 0) << "the finger lifts without a tap when the mouse is caught";
    // The button is still down from before the capture, so it must be released for the next press
    // to give a down edge.
    input.MouseButtonUp(0);
    Frame();
    input.MouseButtonDown(0);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
}

TEST_F(InputTest, PadButtonsHaveKeyEdgesAndTriggersWorkTheFireButtons) {
    input.PadConnection(1);
    input.PadButtonDown(engine::PadButton::A);
    input.PadAxisMotion(engine::PadAxis::RightY, 0.5f);  // pads report y down
    input.PadAxisMotion(engine::PadAxis::RightTrigger, 0.9f);
    input.PadAxisMotion(engine::PadAxis::LeftTrigger, 0.3f);
    Frame();
    EXPECT_EQ(input.padCount(), 1);
    EXPECT_TRUE(input.GetPadButtonDown(engine::PadButton::A));
    EXPECT_FLOAT_EQ(input.GetPadAxis(engine::PadAxis::RightY), -0.5f);
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    // 0.3 is below the threshold of 0.5, while 0.9 on the other trigger is above it. Raising this
    // one to 0.6 then gives "Fire2" its down edge.
    EXPECT_FALSE(input.GetButton("Fire2")) << "a trigger counts from halfway";
    input.PadAxisMotion(engine::PadAxis::LeftTrigger, 0.6f);
    Frame();
    EXPECT_TRUE(input.GetPadButton(engine::PadButton::A));
    EXPECT_FALSE(input.GetPadButtonDown(engine::PadButton::A));
    EXPECT_TRUE(input.GetButtonDown("Fire2"));

    // Disconnecting releases the held buttons with a normal up edge and sets the axes to zero.
    // Otherwise A would stay pressed and the right trigger would go on firing.
    input.PadConnection(0);  // pulled out while held: no releases will come
    Frame();
    EXPECT_TRUE(input.GetPadButtonUp(engine::PadButton::A));
    EXPECT_FALSE(input.GetPadButton(engine::PadButton::A));
    EXPECT_EQ(input.GetPadAxis(engine::PadAxis::RightY), 0);
    EXPECT_TRUE(input.GetButtonUp("Fire1"));
}

TEST(ShapeStick, DeadZoneThenCurveKeepingTheDirection) {
    struct Case {
        Vec2 raw;
        float deadZone, exponent;
        Vec2 shaped;
    };
    // The expected values follow from the stick's length: (length - deadZone) / (1 - deadZone), at
    // most 1, raised to the exponent and applied along the old direction. For {0.6, 0} that is 0.4
    // / 0.8 = 0.5, squared 0.25. {0.15, 0.1} has length 0.18, so it stays inside. With a dead zone
    // of 1 the divisor would be zero, and the result must be zero rather than a NaN.
    const Case cases[] = {
        {{0.15f, 0.1f}, 0.2f, 2, {0, 0}},            // resting drift inside the dead zone
        {{0.2f, 0}, 0.2f, 2, {0, 0}},                // on its edge
        {{0.6f, 0}, 0.2f, 2, {0.25f, 0}},            // halfway out: (0.5)^2
        {{0, -1}, 0.2f, 2, {0, -1}},                 // the rim is full speed
        {{0.6f, 0.8f}, 0.2f, 1, {0.6f, 0.8f}},       // linear: the rim stays the rim, diagonal kept
        {{0.9f, 0.9f}, 0.2f, 2, {0.70711f, 0.70711f}},  // past the rim (a square gate): length 1
        {{0.5f, 0}, 1, 2, {0, 0}},                   // a dead zone of the whole stick
    };
    for (const Case& c : cases) {
        const Vec2 out = engine::ShapeStick(c.raw, c.deadZone, c.exponent);
        EXPECT_NEAR(out.x, c.shaped.x, 1e-4) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(out.y, c.shaped.y, 1e-4) << c.raw.x << "," << c.raw.y;
    }
}

TEST_F(InputTest, AFingerGoesThroughItsPhasesOneFrameEach) {
    input.FingerDown(7, {10, 20});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, 0}));

    // Moves within one frame merge into a single Moved touch whose delta runs from last frame's
    // position: {18, 24} - {10, 20}.
    input.FingerMove(7, {15, 20});
    input.FingerMove(7, {18, 24});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{8, 4}));
    EXPECT_EQ(input.GetTouch(0).startPosition, (Vec2{10, 20}));

    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, 0}));

    // The lift brings its own position, so the last 6 px are still reported. The touch stays
    // listed for this one frame as Ended and is gone in the next.
    input.FingerUp(7, {18, 30});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, 6}));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ATouchOutOfRangeIsNoFingerAndIsLoggedOncePerIndex) {
    std::vector<std::string> lines;
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    input.FingerDown(7, {10, 20});
    Frame();
    for (int index : {1, -1, 1}) {
        const engine::Touch& touch = input.GetTouch(index);
        EXPECT_EQ(touch.fingerId, engine::Input::kNoFingerId) << index;
        EXPECT_EQ(touch.phase, TouchPhase::Canceled) << index;
    }
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Input: GetTouch(1) asked for a finger that is not there (1 listed this frame); it reads as no finger",
                         "Input: GetTouch(-1) asked for a finger that is not there (1 listed this frame); it reads as no finger"}));
}

TEST_F(InputTest, AQuickTapWithinOneFrameStillShowsBeganThenEnded) {
    input.FingerDown(3, {50, 50});
    input.FingerUp(3, {50, 50});
    input.FingerDown(4, {70, 70});
    input.FingerCancel(4);
    // Both fingers begin here, and the up and the cancel wait a frame, so a loop over the touches
    // sees each one start and finish.
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TheMouseActsAsOneFingerOnlyWhenAsked) {
    input.MouseMove({30, 40});
    input.MouseButtonDown(0);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{30, 40}));
    input.MouseMove({35, 40});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    input.MouseButtonUp(0);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    // From here the mouse makes no touches, but its buttons can still be read directly.
    input.SetMouseActsAsFinger(false);
    input.MouseButtonDown(0);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
}

TEST_F(InputTest, PointerListenersSeeChangesInOrderAndMayClaimFingers) {
    std::vector<std::string> seen;
    input.AddPointerListener([&](const engine::PointerEvent& e) {
        // Indexed by the event's kind, so the order has to match that enum.
        static const char* kinds[] = {"down", "move", "up", "cancel"};
        seen.push_back(std::string(kinds[static_cast<int>(e.kind)]) + " " + std::to_string(e.pointerId));
        // Returning true claims the finger. The listener goes on receiving that finger's events
        // afterwards, as "move 1" and "up 1" show.
        return e.pointerId == 1;
    });
    input.FingerDown(1, {0, 0});
    input.FingerDown(2, {5, 5});
    input.FingerMove(1, {1, 0});
    Frame();
    EXPECT_TRUE(input.IsClaimed(1));
    EXPECT_FALSE(input.IsClaimed(2));
    input.FingerUp(1, {1, 0});
    input.FingerCancel(2);
    Frame();
    const std::vector<std::string> expected = {"down 1", "down 2", "move 1", "up 1", "cancel 2"};
    EXPECT_EQ(seen, expected);
}

} // namespace
