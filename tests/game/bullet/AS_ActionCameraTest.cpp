/*
 * Checks how an action camera takes over the view for a bullet's flight, slows time and gives both
 * back, by ticking a small world and reading the components' public state. A request sets a target
 * and a duration in real seconds; later ticks move the time scale halfway to the target and end
 * the request when its time is up. The wall tests add boxes to see where the camera may stand, and
 * the last group calls a preset and the detector directly. The fixtures run one tick before each
 * test body, so the components have started by then.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/InstalledWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/damage/Hit_Normal.h"
#include "game/state/GlobalScripts.h"
#include "game/bullet/follow.h"
#include "game/weapon/TimeManager.h"
#include "game/weapon/bulletDetector.h"
#include "tests/game/bullet/Targets.h"

namespace {

using targets::kFrame;

// Main is on and Spare is off before any activation, so the tests can tell a restore of saved
// states from simply switching all cameras on. Members are built in declaration order: world must
// stay first, because the others are created in it.
struct AS_ActionCameraTest : ::testing::Test {
    test_support::InstalledWorld world;
    engine::GameObject& mainObject = world.CreateObject("Main");
    engine::Camera& mainCamera = mainObject.AddComponent<engine::Camera>();
    engine::AudioListener& mainListener = mainObject.AddComponent<engine::AudioListener>();
    engine::Camera& spareCamera = world.CreateObject("Spare").AddComponent<engine::Camera>();
    engine::GameObject& actionObject = world.CreateObject("ActionCamera");
    engine::Camera& actionCamera = actionObject.AddComponent<engine::Camera>();
    engine::AudioListener& actionListener = actionObject.AddComponent<engine::AudioListener>();
    game::AS_ActionCamera& action = actionObject.AddComponent<game::AS_ActionCamera>();

    AS_ActionCameraTest() {
        game::GlobalScripts::GameStarted = true;  // the level is in play
        spareCamera.SetEnabled(false);
        actionCamera.SetEnabled(false);
        actionListener.SetEnabled(false);
        // Lets the components start while the action camera is already off; the tests rely on what
        // this leaves behind, such as instance and MainCamera.
        world.Tick(kFrame);
    }
    // Counts real time: slow motion makes game time lag behind but does not change the number of
    // ticks. The 1e-9 keeps rounding in the sum from adding a frame.
    void RunReal(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.Tick(kFrame);
    }
};

TEST_F(AS_ActionCameraTest, StartTakesItsCameraAndThePhysicsStep) {
    EXPECT_EQ(game::AS_ActionCamera::instance.get(), &action);
    EXPECT_EQ(action.MainCamera.get(), &actionCamera);
    EXPECT_FLOAT_EQ(game::AS_ActionCamera::initialFixedTimeStep, 0.02f);
}

// With a target of 1 the scale goes from 0.1 to (0.1 + 1) / 2 = 0.55, then to (0.55 + 1) / 2 =
// 0.775. The physics step shrinks by the same factor, 0.02 * 0.55 = 0.011, so real time still sees
// 50 steps a second.
TEST_F(AS_ActionCameraTest, WithoutAnotherTimeSystemItPullsTimeHalfwayToItsTargetEveryFrame) {
    world.time().SetTimeScale(0.1f);
    world.Tick(kFrame);
    EXPECT_NEAR(world.time().timeScale(), 0.55f, 1e-6);
    EXPECT_NEAR(world.time().physicsStep(), 0.02f * 0.55f, 1e-7);
    world.Tick(kFrame);
    EXPECT_NEAR(world.time().timeScale(), 0.775f, 1e-6);
}

TEST_F(AS_ActionCameraTest, WithAnotherTimeSystemItTouchesTimeOnlyDuringARequest) {
    action.HaveAnotherTimeSytem = true;
    world.time().SetTimeScale(0.1f);
    RunReal(1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.1f);

    // A request makes the camera act on time even here: the first frame goes halfway from 0.1 to
    // 0.5, which is 0.3. When its one second is over the target returns to 1, but the scale is no
    // longer pulled towards it.
    action.Slowmotion(0.5f, 1);
    world.Tick(kFrame);
    EXPECT_NEAR(world.time().timeScale(), 0.3f, 1e-6);
    RunReal(1.1);
    EXPECT_FALSE(action.timeSetByASK);
    EXPECT_FLOAT_EQ(action.timeScaleTarget, 1);
    const float left = world.time().timeScale();
    RunReal(0.5);
    EXPECT_FLOAT_EQ(world.time().timeScale(), left);  // left where the request ended
}

// The two windows are independent and must not stretch with the slow motion they cause: at a scale
// of 0.015, two seconds of game time would take over two real minutes.
TEST_F(AS_ActionCameraTest, ActivationAndSlowMotionWindowsRunInRealTime) {
    action.HaveAnotherTimeSytem = true;
    action.ActionBullet(2);
    action.Slowmotion(0.015f, 10);
    world.Tick(kFrame);
    EXPECT_TRUE(action.InAction);
    EXPECT_TRUE(actionCamera.enabled());
    EXPECT_TRUE(actionListener.enabled());
    EXPECT_FALSE(mainCamera.enabled());
    EXPECT_FALSE(mainListener.enabled());

    RunReal(2.05);
    // The activation is over: the cameras are back, but time stays slowed...
    EXPECT_FALSE(action.InAction);
    EXPECT_TRUE(mainCamera.enabled());
    EXPECT_TRUE(mainListener.enabled());
    // Spare was off before the activation, so giving the view back must leave it off.
    EXPECT_FALSE(spareCamera.enabled());
    EXPECT_FALSE(actionCamera.enabled());
    EXPECT_NEAR(world.time().timeScale(), 0.015f, 1e-5);
    // More than two real seconds have passed while game time has hardly moved, so the window
    // cannot have been measured in game time.
    EXPECT_LT(world.time().gameTime(), 0.1);

    RunReal(8);
    // ...until ten real seconds after the request.
    EXPECT_FALSE(action.timeSetByASK);
    EXPECT_FLOAT_EQ(action.timeScaleTarget, 1);
}

// Switching the other cameras off once is not enough, since other code can turn one on during the
// flight; the next tick has to put it out again.
TEST_F(AS_ActionCameraTest, CamerasSwitchedOnDuringAnActivationGoOffAgain) {
    action.ActionBullet(2);
    world.Tick(kFrame);
    spareCamera.SetEnabled(true);
    mainCamera.SetEnabled(true);
    world.Tick(kFrame);
    EXPECT_FALSE(spareCamera.enabled());
    EXPECT_FALSE(mainCamera.enabled());
    EXPECT_TRUE(actionCamera.enabled());
}

// The second call comes 1.5 s into the first window, so the check one second later is past the
// first window's end but inside the second's. Saving again at that call would record Main as off,
// and the restore would then leave it dark.
TEST_F(AS_ActionCameraTest, ANewActivationRestartsTheWindowWithoutSavingTwice) {
    action.ActionBullet(2);
    world.Tick(kFrame);
    RunReal(1.5);
    action.ActionBullet(2);
    RunReal(1);
    EXPECT_TRUE(action.InAction);
    RunReal(1.1);
    EXPECT_FALSE(action.InAction);
    EXPECT_TRUE(mainCamera.enabled());  // the states saved by the first activation
}

TEST_F(AS_ActionCameraTest, CamerasComingOrGoingDuringAnActivationDoNotStrandTheViewOnIt) {
    action.ActionBullet(2);
    world.Tick(kFrame);
    auto& late = world.CreateObject("Late").AddComponent<engine::Camera>();
    // One camera has come and one goes, so the count alone shows no change and a restore by
    // position could give a state to the wrong camera. No tick follows, so Late has not been
    // switched off by the activation.
    spareCamera.gameObject().SetActive(false);  // one that was there goes away
    action.ClearTarget();
    EXPECT_TRUE(mainCamera.enabled());
    EXPECT_TRUE(mainListener.enabled());
    EXPECT_FALSE(actionCamera.enabled()) << "the action camera gives the view back";
    EXPECT_FALSE(actionListener.enabled());
    EXPECT_TRUE(late.enabled()) << "a camera that came since keeps its state";
    EXPECT_FALSE(action.cameraTemp);
}

// Repeating a request for the same scale must not extend it: both the duration of 5 and the stored
// request time stay. A different scale, 0.3, counts as a new request and takes its duration of 50.
TEST_F(AS_ActionCameraTest, SlowmotionOnceWithTheCurrentTargetChangesNothing) {
    action.Slowmotion(0.2f, 5);
    const float requested = action.slowtimeTemp;
    RunReal(1);
    action.SlowmotionOnce(0.2f, 50);
    EXPECT_FLOAT_EQ(action.SlowTimeDuration, 5);
    EXPECT_FLOAT_EQ(action.slowtimeTemp, requested);
    action.SlowmotionOnce(0.3f, 50);
    EXPECT_FLOAT_EQ(action.SlowTimeDuration, 50);

    // The immediate forms write the time scale in the call itself, with no tick needed. TimeSetNow
    // also moves the target, so the halfway pull has no gap left to close.
    action.SlowmotionNow(0.05f, 1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.05f);
    action.TimeSetNow(0.4f);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.4f);
    EXPECT_FLOAT_EQ(action.timeScaleTarget, 0.4f);
}

// An empty list gives null, so callers must expect it. With two presets equally likely, fifty
// picks leave practically no chance of missing one.
TEST_F(AS_ActionCameraTest, PresetsAreChosenAtRandomOrByIndex) {
    EXPECT_EQ(action.GetPresets(), nullptr);
    auto& a = actionObject.AddComponent<game::AS_ActionPreset>();
    auto& b = actionObject.AddComponent<game::AS_ActionPreset>();
    action.ActionPresets = {&a, &b};
    std::set<game::AS_ActionPreset*> seen;
    for (int i = 0; i < 50; ++i) seen.insert(action.GetPresets());
    EXPECT_EQ(seen, (std::set<game::AS_ActionPreset*>{&a, &b}));
    action.RandomIndex = false;
    action.PresetIndex = 1;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(action.GetPresets(), &b);
    action.PresetIndex = 5;  // out of range: the random pick stands
    seen.clear();
    for (int i = 0; i < 50; ++i) seen.insert(action.GetPresets());
    EXPECT_EQ(seen.size(), 2u);
}

// The window of 100 s keeps the activation from ending during a test, and leaving time to another
// system keeps the scale at 1, so physics steps come at their normal rate. The camera starts 10
// units behind the look-at point.
struct WallFixture : AS_ActionCameraTest {
    WallFixture() {
        action.HaveAnotherTimeSytem = true;
        action.ActionBullet(100);
        action.Follow = true;
        action.LengthMult = 1;
        action.lookAtPosition = {0, 5, 0};
        actionObject.transform().SetPosition({0, 5, -10});
        action.cameraPosition = {0, 5, -10};
        world.Tick(kFrame);
    }
};

TEST_F(WallFixture, AWallBetweenTheLookAtPointAndTheCameraShortensTheFollowDistance) {
    world.Tick(kFrame);  // a physics step with nothing in the way
    EXPECT_FALSE(action.onWallCollision);
    EXPECT_FLOAT_EQ(action.lengthCast, 15);

    targets::MakeBox(world, "Wall", {0, 5, -4.5f}, {4, 4, 1});
    // A frame is shorter than the 0.02 s physics step and may run none; two frames are 0.033 s and
    // contain at least one.
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_TRUE(action.onWallCollision);
    // The wall is 1 thick around z = -4.5, so the face towards the look-at point is at -4, a
    // distance of 4.
    EXPECT_NEAR(action.lengthCast, 4, 1e-3);
    world.Tick(kFrame);  // the camera is placed in front of the wall
    EXPECT_NEAR(actionObject.transform().position().z, -4, 1e-2);

    action.CollisionEnabled = false;
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_FALSE(action.onWallCollision);
}

TEST_F(WallFixture, ATargetsOwnColliderNeverPushesTheCameraIn) {
    engine::GameObject& zone = targets::MakeBox(world, "Zone", {0, 5, -4.5f}, {4, 4, 1});
    // The box has the place and size of the wall in the test above; what keeps it from shortening
    // the distance is its Hit_Normal.
    zone.AddComponent<game::Hit_Normal>();
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    EXPECT_FALSE(action.onWallCollision);

    zone.SetLayer(action.IgnoreCameraLayer);
    zone.GetComponent<game::Hit_Normal>()->SetEnabled(false);
    // With the component gone, the layer is the one thing left that can exempt the box.
    world.Destroy(*zone.GetComponent<game::Hit_Normal>());
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    EXPECT_FALSE(action.onWallCollision);  // nor anything on the ignored layer
}

// Follow is off, so the camera goes by cameraPosition. At 5.5 it is half a unit above the ground's
// top of 5 and must be raised to 6.
TEST_F(WallFixture, TheCameraKeepsAUnitAboveTheGround) {
    action.Follow = false;
    action.cameraPosition = {0, 5.5f, -10};
    actionObject.transform().SetPosition({0, 5.5f, -10});
    targets::MakeBox(world, "Ground", {0, 4.5f, -10}, {10, 1, 10});  // top at y = 5
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_NEAR(action.cameraPosition.y, 6, 1e-3);
}

TEST_F(WallFixture, ANewSpotBehindAWallOrUnderTheGroundIsPulledToThisSideBeforeTheCameraGoesThere) {
    // A preset places the camera by the old view's axes, which can put the spot under the street
    // or inside a building; the camera must never be drawn there, not even for one frame.
    action.Follow = false;
    action.lookAtPosition = {0, 6, 0};
    targets::MakeBox(world, "Ground", {0, 4.5f, 0}, {40, 1, 40});  // top at y = 5
    targets::MakeBox(world, "Wall", {0, 8, -6}, {4, 2, 1});        // z from -6.5 to -5.5, y 6..10
    world.Tick(kFrame);

    struct Case {
        const char* what;
        engine::Vec3 spot;
    };
    // The first spot is 3 units below the ground's top. For the second, the line from the look-at
    // point meets the wall's near face, z = -5.5, at y = 6 + 3 * 5.5 / 12 = 7.375, so the wall is
    // in the way.
    for (const Case& c : {Case{"under the ground", {3, 2, -3}}, Case{"behind the wall", {0, 9, -12}}}) {
        // Puts the camera back in the open, so the second case does not start from where the first
        // one ended.
        actionObject.transform().SetPosition({3, 7, 3});
        action.cameraPosition = c.spot;
        // Checks from the very first frame, which may run no physics step: a correction made only
        // in such a step could come too late.
        for (int i = 0; i < 4; ++i) {
            world.Tick(kFrame);
            const engine::Vec3 at = actionObject.transform().position();
            EXPECT_GE(at.y, 6 - 1e-3) << c.what << ", frame " << i;
            EXPECT_GT(at.z, -5.5f) << c.what << ", frame " << i;
        }
    }
}

// Connects a preset, a detector with its time manager and an action camera without any flight, so
// the tests can call the reactions themselves. The bullet is disabled before the tick and serves
// only as an argument.
struct BaseReactions : ::testing::Test {
    test_support::InstalledWorld world;
    engine::GameObject& holder = world.CreateObject("Detector");
    game::TimeManager& time = holder.AddComponent<game::TimeManager>();
    game::bulletDetector& detector = holder.AddComponent<game::bulletDetector>();
    game::AS_ActionCamera& action = world.CreateObject("ActionCamera").AddComponent<game::AS_ActionCamera>();
    game::AS_ActionPreset& preset = world.CreateObject("Preset").AddComponent<game::AS_ActionPreset>();
    engine::GameObject& bulletObject = world.CreateObject("Bullet");
    game::AS_Bullet& bullet = bulletObject.AddComponent<game::AS_Bullet>();
    game::Hit_Normal& zone = world.CreateObject("Zone").AddComponent<game::Hit_Normal>();

    BaseReactions() {
        game::GlobalScripts::GameStarted = true;
        bullet.SetEnabled(false);
        detector.time = &time;
        world.Tick(kFrame);
    }
};

TEST_F(BaseReactions, DetectionsAndHitsMarkTheCameraOnlyWithASlowMotionHolder) {
    EXPECT_EQ(preset.ActionCam.get(), &action);
    EXPECT_EQ(preset.cam.get(), &detector);
    preset.FirstDetected(bullet, zone, {});
    EXPECT_TRUE(action.Detected);
    // Both detection calls set the same mark, so it is cleared here to show that the second call
    // sets it by itself.
    action.Detected = false;
    preset.TargetDetected(bullet, zone, {});
    EXPECT_TRUE(action.Detected);
    preset.TargetHited(bullet, zone, {});
    EXPECT_TRUE(action.HitTarget);

    action.Detected = action.HitTarget = false;
    // The preset found this detector when it started; without it, the same calls must leave both
    // marks alone.
    preset.cam = nullptr;
    preset.FirstDetected(bullet, zone, {});
    preset.TargetHited(bullet, zone, {});
    EXPECT_FALSE(action.Detected);
    EXPECT_FALSE(action.HitTarget);
}

// HitTarget decides the outcome: when set, the activation goes on; when clear, the view is given
// back at once and the target goes from 0.015 to 1.
TEST_F(BaseReactions, TheEndOfAFlightWithoutAHitClearsTheCameraAndDrivesTimeBack) {
    action.ActionBullet(10);
    action.HitTarget = true;
    preset.OnBulletDestroy();
    EXPECT_TRUE(action.InAction);  // a hit keeps the impact on screen

    action.HitTarget = false;
    action.timeScaleTarget = 0.015f;
    preset.OnBulletDestroy();
    EXPECT_FALSE(action.InAction);
    EXPECT_FLOAT_EQ(action.timeScaleTarget, 1);
    // The return to normal speed is itself a request, so it also takes effect where another time
    // system is in charge.
    EXPECT_TRUE(action.timeSetByASK);
    EXPECT_FLOAT_EQ(action.LengthMult, 1);
}

TEST_F(BaseReactions, TheDetectorPassesRequestsToTheTimeManager) {
    EXPECT_EQ(game::bulletDetector::instance.get(), &detector);
    detector.slowMotionNow(0.05f, 400);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.05f);
    // The step follows the scale here too: 0.02 * 0.05 = 0.001.
    EXPECT_NEAR(world.time().physicsStep(), 0.001f, 1e-8);
    detector.TimeReset();
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(time.slowDownLength, 0.1f);
    // folowChkSecond is set first because chkFunction is expected to turn it into the shared
    // follow flag.
    detector.folowChkSecond = true;
    detector.chkFunction();
    EXPECT_TRUE(game::follow::followChk);
}

} // namespace
