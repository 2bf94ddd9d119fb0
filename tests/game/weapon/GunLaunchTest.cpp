#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/follow.h"
#include "tests/game/weapon/RifleRig.h"

namespace {

using game::Gun;

struct GunLaunchTest : ::testing::Test, rig::RifleRig {
    Gun& rifle = *gun;

    GunLaunchTest() {
        RunFor(0.5);
        // Hold each requested time scale: the timing below is that of the requests alone.
        time->SetEnabled(false);
    }
    engine::GameObject* Shot() const { return rifle.bullet.get(); }
    game::AS_Bullet& Flight() const { return *Shot()->GetComponent<game::AS_Bullet>(); }
    bool ChildAnimated(std::size_t child) const {
        return Shot()->transform().GetChild(child).gameObject().GetComponent<engine::Animation>()->enabled();
    }
};

TEST_F(GunLaunchTest, AGreenAimDotHandsTheViewToTheFollowCameraInSlowMotion) {
    AimAtTarget();
    rifle.Shoot();
    EXPECT_TRUE(game::follow::followChk);
    EXPECT_FALSE(mainCamera->enabled());
    EXPECT_FALSE(gunCamera->enabled());
    EXPECT_TRUE(followCamera->enabled());
    EXPECT_TRUE(firstGun->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(animalView->GetComponent<engine::Camera>()->enabled());
    EXPECT_FALSE(mainView->GetComponent<engine::AudioListener>()->enabled());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.01f);
    EXPECT_NEAR(world.time().physicsStep(), 0.0002f, 1e-9);
    EXPECT_FALSE(crossHair->gameObject().activeSelf());
    EXPECT_FALSE(aim->gameObject().activeSelf());
    EXPECT_TRUE(glow->isEmitting());
    EXPECT_EQ(world.scheduler().runningSequences(), 1u);
    EXPECT_FALSE(Flight().enabled());
    EXPECT_EQ(followView->transform().rotation(), followStart->transform().rotation());
}

TEST_F(GunLaunchTest, AScopeRaisedJustBeforeTheShotStaysOffThroughTheBulletCamera) {
    // Raising the scope switches the gun view off 0.3 s of game time later and then shows the scope's
    // overlay; a shot within those 0.3 s hides it for the bullet camera, and it has to stay hidden.
    rifle.Zooming = true;
    world.Tick(rig::kFrame);
    ASSERT_GT(world.scheduler().pendingCalls(), 0u);
    AimAtTarget();
    rifle.Shoot();
    RunGame(0.31);
    ASSERT_TRUE(followCamera->enabled());
    EXPECT_FALSE(gunCamera->enabled());
    EXPECT_FALSE(crossHair->gameObject().activeSelf());
    EXPECT_FALSE(slider->gameObject().activeSelf());
}

TEST_F(GunLaunchTest, AScopeUpWithTheGunViewAlreadyOffShowsItsOverlayOnceThePlayersViewIsOn) {
    // The gun view went off while the player's view was off (the overlay stayed hidden), and the
    // view came back with the scope still up: the overlay is not left hidden over the zoom.
    rifle.Zooming = true;
    RunGame(0.7);  // the gun view's switch-offs, one scheduled a frame until it went off, have all run
    ASSERT_FALSE(gunCamera->enabled());
    ASSERT_EQ(world.scheduler().pendingCalls(), 0u);
    crossHair->gameObject().SetActive(false);
    slider->gameObject().SetActive(false);
    world.Tick(rig::kFrame);
    EXPECT_TRUE(crossHair->gameObject().activeSelf());
    EXPECT_TRUE(slider->gameObject().activeSelf());

    // Not while the view is off (the bullet camera has it).
    crossHair->gameObject().SetActive(false);
    mainCamera->SetEnabled(false);
    world.Tick(rig::kFrame);
    EXPECT_FALSE(crossHair->gameObject().activeSelf());
}

TEST_F(GunLaunchTest, TheGlideAndTheLaunchStepsRunInGameTime) {
    AimAtTarget();
    const engine::Vec3 end = followEnd->transform().position();
    rifle.Shoot();
    // 0.045 s of game time at a time scale of 0.01: four and a half real seconds.
    RunFor(4.3);
    EXPECT_GT(engine::math::Distance(followView->transform().position(), end), 1e-3);
    EXPECT_FALSE(followView->transform().IsChildOf(Shot()->transform()));
    RunFor(0.25);
    EXPECT_LT(engine::math::Distance(followView->transform().position(), end), 1e-4);

    // Step 1 at 0.0455 s: the follow camera rides the bullet.
    RunUntil([&] { return followView->transform().IsChildOf(Shot()->transform()); }, 1);
    EXPECT_NEAR(world.time().gameTime() - rifle.timefire, 0.0455, 0.0002);
    // Step 2, 0.0001 s later: the flight starts and time drops to 0.004.
    RunUntil([&] { return Flight().enabled(); }, 1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.004f);
    EXPECT_NEAR(world.time().physicsStep(), 0.00008f, 1e-9);
    // Steps 3 and 4: the bullet's two children animate one after the other.
    EXPECT_FALSE(ChildAnimated(0));
    const double first = RunUntil([&] { return ChildAnimated(0); }, 1);
    EXPECT_NEAR(first, 0.002, 0.0001);
    EXPECT_FALSE(ChildAnimated(1));
    const double second = RunUntil([&] { return ChildAnimated(1); }, 1);
    EXPECT_NEAR(second, 0.008, 0.0001);
    // Step 5: the chase at 0.3 with trail, sound and focus blur.
    RunUntil([&] { return world.time().timeScale() == 0.3f; }, 1);
    EXPECT_FALSE(Shot()->transform().GetChild(0).gameObject().activeSelf());
    EXPECT_FALSE(Shot()->transform().GetChild(1).gameObject().activeSelf());
    EXPECT_TRUE(Shot()->GetComponent<engine::TrailRenderer>()->enabled());
    EXPECT_TRUE(Shot()->GetComponent<engine::AudioSource>()->enabled());
    EXPECT_TRUE(followView->GetComponent<engine::FocusBlur>()->enabled());
    EXPECT_TRUE(chase->enabled());
    EXPECT_TRUE(firstGun->activeSelf());
    // Step 6: the rifle model comes back, the glow stops.
    RunGame(0.005);
    EXPECT_FALSE(firstGun->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(glow->isEmitting());
    EXPECT_EQ(world.scheduler().runningSequences(), 0u);
}

TEST_F(GunLaunchTest, ASecondCameraShotDuringALaunchStartsNoSecondSequence) {
    AimAtTarget();
    rifle.SemiAuto = true;
    rifle.FireRate = 0;
    rifle.Shoot();
    RunGame(0.01);
    followCamera->SetEnabled(false);
    rifle.Shoot();
    EXPECT_TRUE(followCamera->enabled());
    EXPECT_EQ(world.scheduler().runningSequences(), 1u);
}

TEST_F(GunLaunchTest, SeveralBulletsInCameraModeLaunchOnlyTheLast) {
    AimAtTarget();
    rifle.BulletNum = 3;
    rifle.Shoot();
    EXPECT_EQ(world.scheduler().runningSequences(), 1u);
    const auto shots = world.FindObjectsWithTag("Bullet");
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(Shot(), shots.back());
    RunGame(0.05);
    EXPECT_TRUE(shots[2]->GetComponent<game::AS_Bullet>()->enabled());
    EXPECT_FALSE(shots[0]->GetComponent<game::AS_Bullet>()->enabled());
}

TEST_F(GunLaunchTest, TheAimDotColourIsReadEvenWhileItsObjectIsHidden) {
    AimAtTarget();
    aim->gameObject().SetActive(false);
    rifle.Shoot();
    EXPECT_TRUE(game::follow::followChk);
    EXPECT_FALSE(mainCamera->enabled());
}

TEST_F(GunLaunchTest, GivingUpTheBulletCameraHandsTheViewBackAtTheEndOfTheFrame) {
    AimAtTarget();
    rifle.Shoot();
    RunGame(0.047);
    ASSERT_TRUE(followView->transform().IsChildOf(Shot()->transform()));
    game::follow::followChk = false;
    Gun::camDetachChk = true;
    world.Tick(rig::kFrame);
    EXPECT_EQ(followView->transform().parent(), nullptr);
    EXPECT_FALSE(Gun::camDetachChk);
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_TRUE(gunCamera->enabled());
    EXPECT_FALSE(followCamera->enabled());
    EXPECT_TRUE(Shot());  // the bullet flies on
}

TEST_F(GunLaunchTest, TheBulletsRemovalResetsTheCamerasAndFlags) {
    AimAtTarget();
    rifle.Shoot();
    RunGame(0.07);
    // The chase rides behind this bullet's own marker.
    ASSERT_TRUE(chase->enabled());
    EXPECT_EQ(chase->target.get(), Shot()->transform().Find("Behind"));
    rifle.tempChk = true;
    game::bulletRayHit::Bullet_hitted = true;
    time->DoSlowotion(0.015f, 400);
    world.Destroy(*Shot());
    world.Tick(rig::kFrame);

    EXPECT_FALSE(Shot());
    EXPECT_FALSE(chase->enabled());
    EXPECT_FALSE(game::follow::followChk);
    EXPECT_FALSE(rifle.tempChk);
    EXPECT_FALSE(game::bulletRayHit::Bullet_hitted);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.02f);  // normal speed comes with the normal step
    EXPECT_EQ(followView->transform().parent(), &mainView->transform());
    EXPECT_NEAR(engine::math::Distance(followView->transform().localPosition(), Gun::kFollowRestPosition), 0, 1e-5);
    EXPECT_NEAR(engine::math::Angle(followView->transform().localRotation(), engine::math::Euler(Gun::kFollowRestEuler)), 0,
                0.01);
    EXPECT_TRUE(aim->gameObject().activeSelf());
    EXPECT_TRUE(mainView->GetComponent<engine::AudioListener>()->enabled());

    // The next frame: the camera switching gives the view back at normal speed.
    time->SetEnabled(true);
    world.Tick(rig::kFrame);
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_TRUE(gunCamera->enabled());
    EXPECT_FALSE(followCamera->enabled());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.02f);
}

TEST_F(GunLaunchTest, AZoomedRifleKeepsTheAimDotHiddenAfterTheReset) {
    rifle.Zooming = true;
    rifle.CamReset();
    EXPECT_FALSE(aim->gameObject().activeSelf());
}

TEST_F(GunLaunchTest, ABulletRemovedEarlyEndsTheLaunchSequence) {
    AimAtTarget();
    rifle.Shoot();
    RunGame(0.01);
    world.Destroy(*Shot());
    RunGame(0.05);
    EXPECT_EQ(world.scheduler().runningSequences(), 0u);
    EXPECT_TRUE(firstGun->activeSelf());  // the last step never ran
}

TEST_F(GunLaunchTest, TheAlternativeLaunchTracksPoint2) {
    rifle.StartSequence(rifle.cameraSlowmotion());
    EXPECT_FALSE(mainCamera->enabled());
    EXPECT_TRUE(followCamera->enabled());
    RunGame(0.5);
    ASSERT_TRUE(Shot());
    EXPECT_TRUE(rifle.tempChk);
    game::follow::followChk = true;
    const engine::Vec3 marker = Shot()->transform().Find("point2")->position();
    const float start = engine::math::Distance(followView->transform().position(), marker);
    ASSERT_GT(start, 0.5f);
    // A new 0.1 s move is started every frame, so the camera closes in on the marker steadily.
    RunGame(0.5);
    EXPECT_LT(engine::math::Distance(followView->transform().position(), marker), start * 0.25f);
}

} // namespace
