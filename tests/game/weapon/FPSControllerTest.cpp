/*
 * Checks how a first-person look controller turns mouse input, kick, sway and forced roll into the
 * player's rotation and the view camera's pose, and how it drives the motor and the gun view.
 * Tests write the controller's public fields directly, tick the world in frames of 1/60 s and
 * compare fields and transforms with hand-computed values. A first frame has to pass before the
 * checks, because Start takes the view camera and its rest pose then. Three fixtures supply the
 * scenes: a bare player, a player walking on ground with a motor, and a player with an animated
 * gun view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"

namespace {

// Shorter than the 0.02 s physics step, so at normal speed a frame runs one physics step or none.
constexpr double kFrame = 1.0 / 60;

// world comes first because members are initialised in declaration order and the others are
// references to things created in it. The player has no motor here, so only the look and the
// camera pose are exercised.
struct FPSControllerTest : ::testing::Test {
    test_support::InstalledWorld world;
    engine::GameObject& player = world.CreateObject("Player");
    engine::GameObject& view = world.CreateObject("FPSCamera", &player.transform());
    engine::Camera& camera = view.AddComponent<engine::Camera>();
    game::FPSController& look = player.AddComponent<game::FPSController>();

    FPSControllerTest() {
        // Has to precede the tick: Start records this position as localCameraPositionTemp, the
        // rest pose that the bob is added to.
        view.transform().SetLocalPosition({0, 1.6f, 0});
        world.Tick(kFrame);  // first frame: Start
    }
};

TEST_F(FPSControllerTest, StartTakesTheViewCameraAndItsRestPose) {
    EXPECT_EQ(look.FPSCamera.get(), &camera);
    EXPECT_EQ(game::FPSController::instance.get(), &look);
    EXPECT_EQ(look.localCameraPositionTemp, (engine::Vec3{0, 1.6f, 0}));
}

// One row of the look table: the state before a single frame, x for yaw and y for pitch, and the
// state wanted after it. The Target values go into rotationXtemp and rotationYtemp, which the
// current angles chase.
struct LookCase {
    const char* what;
    float x, xTarget, y, yTarget;
    engine::Vec2 input;
    float timeScale;
    float wantX, wantXTarget, wantY, wantYTarget;
};

class LookStep : public FPSControllerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookStep, SmoothsWrapsAndLimits) {
    const LookCase& c = GetParam();
    look.rotationX = c.x;
    look.rotationXtemp = c.xTarget;
    look.rotationY = c.y;
    look.rotationYtemp = c.yTarget;
    look.mouseDirection = c.input;
    // Set before the tick because the share of the gap closed in a frame is the time scale divided
    // by 3: a gap of 30 gives 10 at scale 1 and 0.1 at scale 0.01.
    world.time().SetTimeScale(c.timeScale);
    world.Tick(kFrame);
    EXPECT_NEAR(look.rotationX, c.wantX, 1e-4) << c.what;
    EXPECT_NEAR(look.rotationXtemp, c.wantXTarget, 1e-4) << c.what;
    EXPECT_NEAR(look.rotationY, c.wantY, 1e-4) << c.what;
    EXPECT_NEAR(look.rotationYtemp, c.wantYTarget, 1e-4) << c.what;
}

// Sensitivity is 15, so input 1 puts the yaw target at 15 and moves the yaw by a third of that, 5.
// From 350 towards 390 the yaw gets to 363.3, passes 360, and both values drop to 0. A pitch
// target of 90 first pulls the pitch to 30 and is then cut to 60; clamping before the step would
// give 20. From 59 with input 1 the target is 75, the pitch would be 64.3, and both end at 60.
INSTANTIATE_TEST_SUITE_P(
    Table, LookStep,
    ::testing::Values(
        LookCase{"a third of the gap at normal speed", 0, 30, 0, 0, {0, 0}, 1, 10, 30, 0, 0},
        LookCase{"scaled by the time scale", 0, 30, 0, 0, {0, 0}, 0.01f, 0.1f, 30, 0, 0},
        LookCase{"input times sensitivity goes into the target", 0, 0, 0, 0, {1, -0.5f}, 1, 5, 15, -2.5f, -7.5f},
        LookCase{"yaw reaching 360 resets yaw and target", 350, 390, 0, 0, {0, 0}, 1, 0, 0, 0, 0},
        LookCase{"yaw reaching -360 resets too", -350, -390, 0, 0, {0, 0}, 1, 0, 0, 0, 0},
        LookCase{"pitch target is clamped", 0, 0, 0, 90, {0, 0}, 1, 0, 0, 30, 60},
        LookCase{"pitch never leaves the limit", 0, 0, 59, 60, {0, 1}, 1, 0, 0, 60, 60},
        LookCase{"nor the lower limit", 0, 0, -59, -60, {0, -1}, 1, 0, 0, -60, -60}));

TEST_F(FPSControllerTest, YawTargetIsNotClampedButYawIs) {
    look.minimumX = -30;
    look.maximumX = 30;
    // A third of the way to 120 is 40, which the limit cuts to 30, while the target keeps its 120.
    look.rotationXtemp = 120;
    world.Tick(kFrame);
    EXPECT_FLOAT_EQ(look.rotationX, 30);
    EXPECT_FLOAT_EQ(look.rotationXtemp, 120);
}

TEST_F(FPSControllerTest, ClampAngleWrapsOnceThenLimits) {
    EXPECT_FLOAT_EQ(game::FPSController::ClampAngle(-370, -360, 360), -10);
    EXPECT_FLOAT_EQ(game::FPSController::ClampAngle(370, -360, 360), 10);
    // The wrap comes before the limit: -400 becomes -40, which is in range. Limiting first would
    // give -60.
    EXPECT_FLOAT_EQ(game::FPSController::ClampAngle(-400, -60, 60), -40);
    EXPECT_FLOAT_EQ(game::FPSController::ClampAngle(90, -60, 60), 60);
    // One wrap takes -800 to -440, still out of range, so the limit decides. Wrapping until it
    // fits would give -80.
    EXPECT_FLOAT_EQ(game::FPSController::ClampAngle(-800, -360, 360), -360);
}

TEST_F(FPSControllerTest, OrientationIsYawThenPitchAndTheKickLiftsTheView) {
    // Setting angle and target alike leaves no gap to smooth, so the frame keeps the yaw at 90.
    look.rotationX = look.rotationXtemp = 90;
    world.Tick(kFrame);
    EXPECT_NEAR(glm::dot(player.transform().forward(), engine::math::kRight), 1, 1e-5);

    look.rotationX = look.rotationXtemp = 0;
    look.Stun(30);
    world.Tick(kFrame);
    // 30 x 19/20 of kick left after the frame's decay, pitching the view up.
    const float kick = 30 * 0.95f * engine::math::kDeg2Rad;
    // The kick left is 28.5 degrees, so forward.y is about 0.477; the positive sign is what shows
    // that the view went up.
    EXPECT_NEAR(player.transform().forward().y, std::sin(kick), 1e-4);
}

TEST_F(FPSControllerTest, KickAndBreathDecayByFixedFractionsPerFrame) {
    look.Stun(10);
    // With 0 passed in, breathHolderVal falls from 1 by a tenth a frame: 0.9, 0.81 and so on. The
    // kick loses a twentieth: 9.5, then 9.025.
    look.Holdbreath(0);
    for (int n = 1; n <= 20; ++n) {
        world.Tick(kFrame);
        EXPECT_NEAR(look.stunY, 10 * std::pow(19.0 / 20.0, n), 1e-4) << n;
        EXPECT_NEAR(look.breathHolderVal, std::pow(0.9, n), 1e-5) << n;
    }
    look.Stun(3);  // replaces, does not add
    EXPECT_FLOAT_EQ(look.stunY, 3);
}

TEST_F(FPSControllerTest, SwayAccumulatesIntoTheTargetsAndStopsAtOnce) {
    // A fixed seed makes the sway repeatable, so the non-zero checks below cannot fail by chance.
    world.random().Seed(7);
    look.Noise = true;
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);
    EXPECT_NE(look.noisedeltaX, 0);
    EXPECT_NE(look.noisedeltaY, 0);
    // Sway is added into the same target that mouse input moves, so what has built up stays when
    // the noise ends; only the deltas go back to 0.
    const float swayedTarget = look.rotationXtemp;
    EXPECT_NE(swayedTarget, 0);

    look.Noise = false;
    world.Tick(kFrame);
    EXPECT_EQ(look.noisedeltaX, 0);
    EXPECT_EQ(look.noisedeltaY, 0);
    EXPECT_FLOAT_EQ(look.rotationXtemp, swayedTarget);
}

TEST_F(FPSControllerTest, RotationDifIsTheViewCamerasTurnSinceTheLastFrame) {
    // The first tick sets the pose that the second is compared with. Angle and target are equal
    // both times, so the turn is 25 - 20 = 5 degrees about y.
    look.rotationX = look.rotationXtemp = 20;
    world.Tick(kFrame);
    look.rotationX = look.rotationXtemp = 25;
    world.Tick(kFrame);
    EXPECT_NEAR(look.rotationDif.y, 5, 1e-3);
}

TEST_F(FPSControllerTest, StandingStillTheViewCameraRestsRaisedAndForcedRollFadesOut) {
    look.CameraForceRotation({0, 0, 20});
    // Ten seconds of frames let both the rise to 1.9 and the fading of the roll settle within the
    // tolerances.
    for (int i = 0; i < 600; ++i) world.Tick(kFrame);
    EXPECT_NEAR(view.transform().localPosition().y, 1.6f + 0.3f, 1e-4);
    EXPECT_NEAR(look.localCameraRotationOffset.z, 0, 1e-3);
    EXPECT_NEAR(engine::math::Angle(view.transform().localRotation(), engine::Quat{1, 0, 0, 0}), 0, 0.01);
}

TEST_F(FPSControllerTest, ForcedRollTurnsTheViewCameraAtOnceAndDecays) {
    look.CameraForceRotation({0, 0, 20});
    world.Tick(kFrame);  // one physics step of 0.02 s
    const float h = 0.02f;
    // The offset first loses 3h, 6 percent, going from 20 to 18.8; the camera then turns 6 percent
    // of the way to what is left, about 1.13 degrees. Turning before the decay would give 1.2,
    // outside the tolerance below.
    const float offset = 20 * (1 - 3 * h);
    EXPECT_NEAR(look.localCameraRotationOffset.z, offset, 1e-3);
    const float roll = engine::math::DeltaAngle(0, view.transform().localEulerAngles().z);
    EXPECT_NEAR(roll, offset * 3 * h, 0.05);
}

// The constructor does not tick, so both tests begin with a frame of their own to let Start run.
struct WalkingFixture : ::testing::Test {
    test_support::InstalledWorld world;
    engine::GameObject& ground = world.CreateObject("Ground");
    engine::GameObject& player = world.CreateObject("Player");
    engine::GameObject& view = world.CreateObject("FPSCamera", &player.transform());

    WalkingFixture() {
        ground.AddComponent<engine::BoxCollider>().SetSize({200, 1, 200});
        // The box is 1 high and centred at -0.5, which puts its top at y = 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        player.transform().SetPosition({0, 1.05f, 0});
        player.AddComponent<engine::CharacterController>();
        player.AddComponent<game::CharacterMotor>().walkSpeed = 8;
        view.AddComponent<engine::Camera>();
        player.AddComponent<game::FPSController>();
    }
};

TEST_F(WalkingFixture, MoveTurnsInputByTheYawAndTheMotorCarriesThePlayer) {
    auto& look = *player.GetComponent<game::FPSController>();
    auto& motor = *player.GetComponent<game::CharacterMotor>();
    world.Tick(kFrame);
    // The tick that follows applies this yaw, so Move has a settled 90 degrees to turn its input
    // by.
    look.rotationX = look.rotationXtemp = 90;
    world.Tick(kFrame);

    look.Move({0, 0, 2});  // longer than 1: normalised, scaled by 1
    EXPECT_NEAR(glm::length(motor.inputMoveDirection), 1, 1e-5);
    EXPECT_NEAR(motor.inputMoveDirection.x, 1, 1e-4);  // forward turned to +X by the 90-degree yaw
    look.Move({0.5f, 0, 0});  // shorter than 1: scaled by its length squared
    EXPECT_NEAR(glm::length(motor.inputMoveDirection), 0.25f, 1e-5);
    // direction keeps the raw input, while the motor receives the turned and scaled vector.
    EXPECT_EQ(look.direction, (engine::Vec3{0.5f, 0, 0}));

    // One call is enough: the motor keeps its input direction until it is set again, so 60 frames
    // at walk speed 8 cover about 8 units.
    look.Move({0, 0, 1});
    const float startX = player.transform().position().x;
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    EXPECT_NEAR(player.transform().position().x - startX, 8, 0.5);
    EXPECT_NEAR(glm::length(motor.velocity()), 8, 0.5);
}

TEST_F(WalkingFixture, FastWalkingDoublesTheBobAndUsesTheFasterFrequency) {
    auto& look = *player.GetComponent<game::FPSController>();
    auto& motor = *player.GetComponent<game::CharacterMotor>();
    world.Tick(kFrame);
    motor.inputMoveDirection = {1, 0, 0};
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    // Guards the precondition of the fast bob: at the full walk speed of 8, half the speed is 4. A
    // player still too slow would otherwise show up as a puzzling pose mismatch below.
    ASSERT_GT(glm::length(motor.velocity()) * 0.5f, 3);

    // One more frame (one physics step): the pose moves 3h of the way to the bob target.
    const engine::Vec3 before = view.transform().localPosition();
    // Read before the tick, because the expected bob uses the time at which the step begins. At t
    // = 0.5 the target would be off the rest pose by 2 * sin(4.5) * 0.2 = -0.39 in x and 2 *
    // cos(9) * 0.3 = -0.55 in y.
    const auto t = static_cast<float>(world.time().physicsTime());
    world.Tick(kFrame);
    const float h = 0.02f;
    const engine::Vec3 target = look.localCameraPositionTemp +
                                engine::Vec3{2 * std::sin(1.8f * t * 5) * 0.2f, 2 * std::cos(1.8f * t * 10) * 0.3f, 0};
    const engine::Vec3 expected = before + (target - before) * (3 * h);
    EXPECT_NEAR(view.transform().localPosition().x, expected.x, 1e-4);
    EXPECT_NEAR(view.transform().localPosition().y, expected.y, 1e-4);
}

struct GunViewFixture : FPSControllerTest {
    engine::GameObject& gunView = Inactive(world.CreateObject("GunCamera", &player.transform()));
    engine::Camera& gunCamera = gunView.AddComponent<engine::Camera>();
    engine::Animator& animator = gunView.AddComponent<engine::Animator>();

    // Returns the object it switches off, so it can run inside the initialiser of gunView, ahead
    // of the Animator member.
    static engine::GameObject& Inactive(engine::GameObject& object) {
        object.SetActive(false);  // the animator takes its controller when it wakes
        return object;
    }

    GunViewFixture() {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->parameters.push_back({"zoom", engine::AnimatorParameterType::Bool, {}});
        controller->states.push_back({"Idle", "Idle", 1});
        auto idle = std::make_shared<engine::AnimationClip>();
        idle->name = "Idle";
        animator.clips.push_back(idle);
        animator.controller = controller;
        // The clip and controller have to be in place by now, since waking the object is when the
        // animator takes them.
        gunView.SetActive(true);
        look.GunView = &gunCamera;
        world.Tick(kFrame);
    }
};

TEST_F(GunViewFixture, HidingTheGunAnimatesFirstAndSwitchesTheViewOffLater) {
    look.HideGun(false);
    EXPECT_TRUE(animator.GetBool("zoom"));
    EXPECT_TRUE(gunCamera.enabled());
    // 17 frames are 0.283 s and 19 are 0.317 s, so the two loops bracket the 0.3 s delay.
    for (int i = 0; i < 17; ++i) world.Tick(kFrame);  // 0.28 s
    EXPECT_TRUE(gunCamera.enabled());
    for (int i = 0; i < 2; ++i) world.Tick(kFrame);  // past 0.3 s
    EXPECT_FALSE(gunCamera.enabled());

    // Showing the gun acts within the call: no frame passes before the checks.
    look.HideGun(true);
    EXPECT_FALSE(animator.GetBool("zoom"));
    EXPECT_TRUE(gunCamera.enabled());
}

TEST_F(GunViewFixture, EveryCallWhileTheViewIsOnSchedulesOneMoreSwitchOff) {
    look.HideGun(false);
    world.Tick(kFrame);
    // The view is still on one frame later, so this call adds a second pending switch-off instead
    // of replacing the first.
    look.HideGun(false);
    EXPECT_EQ(world.scheduler().pendingCalls(), 2u);
    // 30 frames are 0.5 s, long enough for both delayed calls to run.
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    EXPECT_FALSE(gunCamera.enabled());
    look.HideGun(false);  // the view is already off: nothing more is scheduled
    EXPECT_EQ(world.scheduler().pendingCalls(), 0u);
}

} // namespace
