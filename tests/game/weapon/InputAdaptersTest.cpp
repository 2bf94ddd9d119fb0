/*
 * Feeds raw key, mouse, pad and finger events into the engine's input and checks that the two
 * adapters turn them into looking, walking, shooting and zooming. An event takes effect in a later
 * world tick, when the adapter reads the input and passes it to the view controller, the motor or
 * the rifle, so each test sends events, ticks, then checks. The desktop and touch fixtures each
 * add a motor and one adapter to the rig's player and run half a second, which starts the new
 * components and takes the rifle past its first fire-rate interval.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/FPSInputControllerMobile.h"
#include "game/weapon/CharacterMotor.h"
#include "tests/game/weapon/RifleRig.h"

namespace {

using game::Gun;

struct DesktopInput : ::testing::Test, rig::RifleRig {
    engine::Input& input = engine::Input::Of(world);
    game::FPSInputController* adapter = nullptr;
    game::CharacterMotor* motor = nullptr;

    DesktopInput() {
        motor = &player->AddComponent<game::CharacterMotor>();
        adapter = &player->AddComponent<game::FPSInputController>();
        look->motor = motor;
        RunFor(0.5);
    }
    // Both events are sent before any frame runs, and the input spreads them over two frames, so
    // even a tap shorter than a frame is seen. Code after a Tap runs when the press and the
    // release have both been handled.
    void Tap(engine::Key key) {
        input.KeyDown(key);
        input.KeyUp(key);
        world.Tick(rig::kFrame);  // pressed
        world.Tick(rig::kFrame);  // released
    }
};

TEST_F(DesktopInput, StartAsksForAThousandFramesPerSecondAndFindsTheHolder) {
    EXPECT_EQ(world.time().targetFrameRate(), 1000);
    EXPECT_EQ(adapter->gunHanddle.get(), holder);
}

TEST_F(DesktopInput, CapturedMouseMovementLooks) {
    input.SetMouseCaptured(true);
    input.MouseMove({640, 360});  // dropped: the cursor being caught
    world.Tick(rig::kFrame);
    // Screen y grows downwards, so going from 360 to 355 is a look upwards. Each pixel counts
    // 0.01: 10 px give 0.1 and 5 px give 0.05.
    input.MouseMove({650, 355});  // 10 px right, 5 px up
    world.Tick(rig::kFrame);
    EXPECT_NEAR(look->mouseDirection.x, 0.1f, 1e-5);
    EXPECT_NEAR(look->mouseDirection.y, 0.05f, 1e-5);
    world.Tick(rig::kFrame);  // the view controller steps before the adapter: it turns a frame later
    // The look of 0.1 becomes 1.5 in rotationXtemp, a factor of 15.
    EXPECT_NEAR(look->rotationXtemp, 1.5f, 1e-4);
}

// Degrees the view turns for one pixel of captured mouse movement, once the smoothing settles.
float DegreesPerPixel(DesktopInput& t, float pixels) {
    t.RunFor(0.5);  // the rifle writes the zoomed multiplier; the view settles
    const float before = t.look->rotationX;
    // The move is relative to the current position, so repeated calls carry on from each other.
    t.input.MouseMove(t.input.mousePosition() + engine::Vec2{pixels, 0});
    t.RunFor(1);
    return (t.look->rotationX - before) / pixels;
}

// With 15 degrees per unit of look and 0.01 per pixel, the hip rate is about 0.15 degrees per
// pixel.
TEST_F(DesktopInput, APixelTurnsAboutATenthOfADegreeAndTheSameShareOfTheViewAtEveryZoomStep) {
    input.SetMouseCaptured(true);
    input.MouseMove({640, 360});
    // These frames use up the first captured move, which is dropped, so that it cannot spoil the
    // measurement.
    RunFor(0.1);
    const float hip = DegreesPerPixel(*this, 100);
    EXPECT_GE(hip, 0.1f);
    EXPECT_LE(hip, 0.2f);

    gun->Zooming = true;
    look->noiseX = look->noiseY = 0;  // the scope's sway would add its own turn
    struct Step {
        int index;
        float fov;
    };
    std::vector<float> shareOfView;
    for (const Step step : {Step{1, 10}, Step{2, 5}}) {
        gun->IndexZoom = step.index;
        // The shares below divide by these fields of view, so the test stops if the rig's list no
        // longer matches them.
        ASSERT_FLOAT_EQ(gun->ZoomFOVLists[static_cast<std::size_t>(step.index)], step.fov);
        // Degrees per pixel over the field of view is the share of the screen a pixel crosses. At
        // 10 degrees with a multiplier of 0.16 that is 0.15 * 0.16 / 10 = 0.0024, against 0.15 /
        // 60 = 0.0025 for a hip view of 60 degrees, which is why the last check allows 5 percent.
        shareOfView.push_back(DegreesPerPixel(*this, 100) / step.fov);
    }
    EXPECT_NEAR(shareOfView[0], shareOfView[1], 1e-3 * shareOfView[0]) << "same on-screen speed at 10 and 5 degrees";
    EXPECT_NEAR(shareOfView[0], hip / gun->fovTemp, 0.05f * shareOfView[0]) << "and close to the unzoomed one";
}

TEST_F(DesktopInput, TheSensitivitySettingScalesEveryLook) {
    adapter->lookSensitivity = 2;
    input.SetMouseCaptured(true);
    input.MouseMove({640, 360});
    world.Tick(rig::kFrame);
    input.MouseMove({650, 360});
    world.Tick(rig::kFrame);
    EXPECT_NEAR(look->mouseDirection.x, 0.2f, 1e-5);
}

TEST_F(DesktopInput, ThePadLooksWithTheRightStickAndStepsTheZoomWithTheShoulders) {
    input.PadConnection(1);
    input.PadAxisMotion(engine::PadAxis::RightX, 0.15f);  // resting drift: nothing
    world.Tick(rig::kFrame);
    EXPECT_EQ(look->mouseDirection, (engine::Vec2{0, 0}));
    // The dead zone ends at 0.2, so (0.6 - 0.2) / 0.8 = 0.5, and squaring it gives the quarter.
    input.PadAxisMotion(engine::PadAxis::RightX, 0.6f);  // halfway past the dead zone: a quarter speed
    world.Tick(rig::kFrame);
    // The stick sets a speed, so the look for one frame is the rate times the frame length; mouse
    // movement, by contrast, is a distance.
    const float step = game::FPSInputController::kPadLookRate * static_cast<float>(rig::kFrame);
    EXPECT_NEAR(look->mouseDirection.x, 0.25f * step, 1e-5);
    input.PadAxisMotion(engine::PadAxis::RightX, 0);
    input.PadAxisMotion(engine::PadAxis::RightY, -1);  // full up (pads report y down)
    world.Tick(rig::kFrame);
    EXPECT_NEAR(look->mouseDirection.y, step, 1e-5);

    // The first press raises the scope and stays at step 0, so a second one is needed to reach
    // step 1. The six frames after each pair let both the press and the release be seen.
    input.PadButtonDown(engine::PadButton::RightShoulder);  // zoom in from the hip: the scope goes up
    input.PadButtonUp(engine::PadButton::RightShoulder);
    RunFor(0.1);
    EXPECT_TRUE(gun->Zooming);
    input.PadButtonDown(engine::PadButton::RightShoulder);
    input.PadButtonUp(engine::PadButton::RightShoulder);
    RunFor(0.1);
    EXPECT_EQ(gun->IndexZoom, 1);
    input.PadAxisMotion(engine::PadAxis::RightTrigger, 1);
    RunFor(0.1);
    EXPECT_EQ(gun->AmmoIn, 0) << "the right trigger fires";
}

TEST_F(DesktopInput, HeldFire1ShootsFire2RaisesTheScopeAndTheWheelZooms) {
    input.KeyDown(engine::Key::LeftControl);  // Fire1
    world.Tick(rig::kFrame);
    EXPECT_EQ(gun->gunState, Gun::Cooldown);
    EXPECT_EQ(gun->AmmoIn, 0);
    input.KeyUp(engine::Key::LeftControl);
    // Two seconds of game time cover the 0.8 s cooldown and the 0.54 s bolt, so the shot's cycle
    // is over before the scope is tried.
    RunGame(2);

    Tap(engine::Key::LeftAlt);  // Fire2
    EXPECT_TRUE(gun->Zooming);
    input.MouseScroll(1);
    world.Tick(rig::kFrame);
    EXPECT_EQ(gun->IndexZoom, 1);
    EXPECT_FLOAT_EQ(slider->value(), 1) << "the slider and the zoom read-out follow the wheel";
    input.MouseScroll(-1);
    world.Tick(rig::kFrame);
    EXPECT_EQ(gun->IndexZoom, 0);
    // Stepping down from step 0 lowers the scope, whereas ZoomDelta called directly on the rifle
    // stops at 0.
    input.MouseScroll(-1);  // out of the first step: the scope goes down
    world.Tick(rig::kFrame);
    EXPECT_FALSE(gun->Zooming);
    input.MouseScroll(1);  // in from the hip: up again
    world.Tick(rig::kFrame);
    EXPECT_TRUE(gun->Zooming);
}

TEST_F(DesktopInput, KeysReloadAndAdjustTheOffset) {
    Tap(engine::Key::Z);
    Tap(engine::Key::V);
    Tap(engine::Key::V);
    // Z takes one from y and each V adds one to x, which makes (2, -1).
    EXPECT_EQ(gun->Offset, (engine::Vec2{2, -1}));
    Tap(engine::Key::R);
    // Two frames have passed since the press, so the reload may be requested or already running;
    // the check accepts either.
    EXPECT_NE(gun->gunState, Gun::Ready);
    EXPECT_EQ(gun->AmmoIn, 0);
}

TEST_F(DesktopInput, ShiftRunsAndHoldsTheBreath) {
    input.KeyDown(engine::Key::LeftShift);
    world.Tick(rig::kFrame);
    // The breath target is 0 while Shift is held and returns to 1 on release; the same key also
    // raises the motor's boost.
    EXPECT_FLOAT_EQ(look->breathHolderValtarget, 0);
    EXPECT_GT(motor->boostMultiplier, 1.3f);
    input.KeyUp(engine::Key::LeftShift);
    world.Tick(rig::kFrame);
    EXPECT_FLOAT_EQ(look->breathHolderValtarget, 1);
}

struct TouchInput : ::testing::Test, rig::RifleRig {
    engine::Input& input = engine::Input::Of(world);
    game::FPSInputControllerMobile* adapter = nullptr;
    game::CharacterMotor* motor = nullptr;

    TouchInput() {
        // With the mouse kept from acting as a finger, touches come just from the finger events
        // sent by the tests.
        input.SetMouseActsAsFinger(false);
        auto& areas = input.touchAreas();
        areas.AddDragArea("Aim", [] { return engine::Rect{640, 0, 640, 720}; }, 1);
        areas.AddDragArea("Move", [] { return engine::Rect{0, 0, 640, 720}; }, 0.01f);
        // Both press areas lie inside the Aim area, which covers the right half of the screen, so
        // the aiming test puts its finger outside them.
        areas.AddPressArea("Shoot", [] { return engine::Rect{1100, 500, 180, 220}; });
        areas.AddPressArea("Zoom", [] { return engine::Rect{900, 500, 180, 220}; });
        motor = &player->AddComponent<game::CharacterMotor>();
        adapter = &player->AddComponent<game::FPSInputControllerMobile>();
        look->motor = motor;
        RunFor(0.5);
    }
};

TEST_F(TouchInput, TheAimAreaLooksWithYTurnedOverAndScaled) {
    input.FingerDown(3, {800, 300});
    world.Tick(rig::kFrame);
    input.FingerMove(3, {820, 290});  // 20 px right, 10 px up
    world.Tick(rig::kFrame);
    EXPECT_NEAR(look->mouseDirection.x, 20 * 0.05f, 1e-5);
    // The sign is the reverse of the mouse's: moving the finger up gives a negative y here, while
    // moving the mouse up gives a positive one.
    EXPECT_NEAR(look->mouseDirection.y, -10 * 0.05f, 1e-5);
    input.FingerUp(3, {820, 290});
    // After the finger lifts, the look must fall back to zero instead of repeating the last drag.
    world.Tick(rig::kFrame);
    world.Tick(rig::kFrame);
    EXPECT_EQ(look->mouseDirection, (engine::Vec2{0, 0}));
}

TEST_F(TouchInput, TheMoveAreaWalks) {
    input.FingerDown(4, {300, 300});
    world.Tick(rig::kFrame);
    input.FingerMove(4, {300, 250});  // up: forward
    world.Tick(rig::kFrame);
    // The area scales 50 px by 0.01 to 0.5, and the motor receives the square of that length,
    // 0.25.
    EXPECT_NEAR(look->direction.z, 0.5f, 1e-5);
    EXPECT_NEAR(glm::length(motor->inputMoveDirection), 0.25f, 1e-4);
}

TEST_F(TouchInput, APressShootsAndAReleaseInTheZoomAreaCyclesTheScope) {
    input.FingerDown(5, {1150, 600});
    world.Tick(rig::kFrame);
    EXPECT_EQ(gun->gunState, Gun::Cooldown);
    input.FingerUp(5, {1150, 600});
    world.Tick(rig::kFrame);

    input.FingerDown(6, {950, 600});
    world.Tick(rig::kFrame);
    EXPECT_FALSE(gun->Zooming);  // on the release, not the press
    input.FingerUp(6, {950, 600});
    world.Tick(rig::kFrame);
    EXPECT_TRUE(gun->Zooming);
    // The release moves straight to step 1, as ZoomToggle does, while the desktop's Fire2 raises
    // the scope at step 0.
    EXPECT_EQ(gun->IndexZoom, 1);
}

} // namespace
