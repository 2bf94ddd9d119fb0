/*
 * Drives a bolt-action rifle through firing, reload and zoom cycles in the world built by the rig,
 * and checks what reaches the cameras, the time scale, the slider and the sound. Tests call the
 * rifle's methods or set its fields, then tick frames, because its state machine moves on in the
 * frame step. Waits use two clocks: RunFor counts real time, while RunGame and RunUntil count game
 * time, which runs at half speed while a bullet flies. The game-started flag and the installed
 * services are global, so a test that installs services must uninstall them before its store is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudio.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/follow.h"
#include "game/services/Services.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/weapon/RifleRig.h"

namespace {

using game::Gun;

// The rig base is constructed before the members, so gun is already set when the reference binds
// to it.
struct GunTest : ::testing::Test, rig::RifleRig {
    Gun& rifle = *gun;

    GunTest() {
        RunFor(0.5);  // past the first FireRate after the start of game time
    }
    // Counts by tag. The bullet template tags just its root, so the child objects add nothing, and
    // with nothing to hit, earlier shots still count beside later ones.
    std::size_t Bullets() const { return world.FindObjectsWithTag("Bullet").size(); }
};

TEST_F(GunTest, HolderActivatesTheRifleLoweredAndGivesItTheMainCamera) {
    EXPECT_EQ(holder->CurrentGun.get(), &rifle);
    EXPECT_EQ(rifle.NormalCamera.get(), mainCamera);
    EXPECT_EQ(Gun::instance.get(), &rifle);
    // The slider's range follows the zoom list: three fields of view give steps 0 to 2.
    EXPECT_FLOAT_EQ(slider->maxValue(), 2);
    EXPECT_EQ(rifle.positionTemp, (engine::Vec3{0.2f, -0.2f, 0.5f}));
    // Created a unit below its rest position, it rises back through the sway step.
    EXPECT_GT(rifle.transform().localPosition().y, -1.2f + 0.5f);
    RunFor(3);
    EXPECT_NEAR(rifle.transform().localPosition().y, -0.2f + 0.015f, 0.01);
}

// Follows one round through Cooldown, Bolt and Ready. The shot empties the chamber at once (AmmoIn
// 0) but leaves Clip at 30; the bolt takes the round from the magazine (29), and the chamber reads
// full again when the rifle is Ready.
TEST_F(GunTest, ABoltActionShotCoolsDownWorksTheBoltAndChambersTheNextRound) {
    rifle.Shoot();
    EXPECT_EQ(rifle.gunState, Gun::Cooldown);
    EXPECT_EQ(rifle.AmmoIn, 0);
    EXPECT_EQ(rifle.Clip, 30);
    EXPECT_EQ(Bullets(), 1u);
    EXPECT_TRUE(clips->IsPlaying("Shoot"));
    EXPECT_FLOAT_EQ(look->stunY, 10);  // the kick

    // A bullet in flight: the time manager's rise holds the game at half speed (clocks below
    // are game time).
    const double cooldown = RunUntil([&] { return rifle.gunState != Gun::Cooldown; }, 2);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.5f);
    EXPECT_NEAR(cooldown, 0.8, rig::kFrame);
    // The Bolt state, the magazine count and the clip are checked one frame after the cooldown
    // ends, so they need not change in that same frame.
    world.Tick(rig::kFrame);
    EXPECT_EQ(rifle.gunState, Gun::Bolt);
    EXPECT_EQ(rifle.Clip, 29);
    EXPECT_EQ(clips->defaultClip, "Bolt");

    const double bolt = RunUntil([&] { return rifle.gunState != Gun::Bolt; }, 2);
    // The bolt counts as done at nine tenths of its clip: 0.9 of the rig's 0.6 s is 0.54 s of game
    // time.
    EXPECT_NEAR(bolt, 0.9 * 0.6, rig::kFrame);
    EXPECT_EQ(rifle.gunState, Gun::Ready);
    EXPECT_EQ(rifle.AmmoIn, 1);
}

TEST_F(GunTest, ACaseIsEjectedOnceAtTheBoltTime) {
    // The rig sets no case template, so the test supplies one whose tag lets the cases be counted.
    rifle.Shell = engine::Template::FromBuilder("Shell", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& shell = w.CreateObject("Shell");
        shell.SetTag("Shell");
        shell.AddComponent<engine::Rigidbody>();
        return shell;
    });
    rifle.ShellSpawn = &rifle.transform();
    rifle.Shoot();
    RunUntil([&] { return rifle.gunState == Gun::Bolt; }, 2);
    // boltout turns true during the Bolt state, once the clip has passed BoltTime. The count is
    // taken here and again at Ready, so a second case ejected later in the same bolt would show.
    RunUntil([&] { return rifle.boltout; }, 2);
    EXPECT_GT(clips->State("Bolt")->normalizedTime(), rifle.BoltTime);
    EXPECT_EQ(world.FindObjectsWithTag("Shell").size(), 1u);
    RunUntil([&] { return rifle.gunState == Gun::Ready; }, 2);
    EXPECT_EQ(world.FindObjectsWithTag("Shell").size(), 1u);
    // The wait starts at Ready, after the ejection, so 5 s of game time from here outlasts the
    // case.
    RunGame(5);
    EXPECT_EQ(world.FindObjectsWithTag("Shell").size(), 0u);  // removed after 5 s
}

TEST_F(GunTest, TheLastRoundOfTheMagazineTurnsTheNextBoltIntoAReload) {
    // With one round chambered and one in the magazine, the first bolt moves the last round into
    // the chamber: Clip goes from 1 to 0 and AmmoIn returns to 1.
    rifle.Clip = 1;
    rifle.Shoot();
    RunUntil([&] { return rifle.gunState == Gun::Ready && rifle.AmmoIn == 1; }, 3);
    EXPECT_EQ(rifle.Clip, 0);
    rifle.Shoot();  // the chambered round; the empty magazine sends it straight to reload
    EXPECT_EQ(rifle.gunState, Gun::ReloadRequested);
    EXPECT_EQ(Bullets(), 2u);
    world.Tick(rig::kFrame);
    EXPECT_EQ(rifle.gunState, Gun::Reloading);
    RunUntil([&] { return rifle.gunState != Gun::Reloading; }, 3);
    EXPECT_EQ(rifle.Clip, 30);
    EXPECT_TRUE(clips->IsPlaying("Idle"));
}

// One row of the refill table: the ammunition settings before the reload, then the magazine and
// pack expected after it.
struct RefillCase {
    bool infinity;
    int clipSize, pack;
    int wantClip, wantPack;
};

// GunTest already derives from the gtest base, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class GunRefill : public GunTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(GunRefill, AReloadFillsTheMagazineFromThePack) {
    const RefillCase& c = GetParam();
    rifle.InfinityAmmo = c.infinity;
    rifle.ClipSize = c.clipSize;
    rifle.AmmoPack = c.pack;
    // Reload empties the magazine and chamber in the call itself; the refill comes later, when the
    // reload has run. Rounds still loaded are not returned to the pack: 30 loaded with 90 in the
    // pack ends as 30 and 60.
    rifle.Reload();
    EXPECT_EQ(rifle.Clip, 0);
    EXPECT_EQ(rifle.AmmoIn, 0);
    RunUntil([&] { return rifle.gunState == Gun::Ready; }, 3);
    EXPECT_EQ(rifle.Clip, c.wantClip);
    EXPECT_EQ(rifle.AmmoPack, c.wantPack);
}

// A finite refill moves the smaller of ClipSize and the pack: with 30 and 12 the magazine gets 12
// and the pack drops to 0. The last row has exactly one magazine left, the boundary between a full
// and a partial refill.
INSTANTIATE_TEST_SUITE_P(Table, GunRefill,
                         ::testing::Values(RefillCase{true, 30, 0, 30, 0},  // infinite ammunition needs no pack
                                           RefillCase{false, 30, 12, 12, 0}, RefillCase{false, 30, 90, 30, 60},
                                           RefillCase{false, 30, 30, 30, 0}));

TEST_F(GunTest, WithAnEmptyPackTheRifleStaysEmpty) {
    rifle.InfinityAmmo = false;
    rifle.AmmoPack = 0;
    rifle.Reload();
    world.Tick(rig::kFrame);
    EXPECT_EQ(rifle.gunState, Gun::Ready);  // cancelled without refilling
    world.Tick(rig::kFrame);
    EXPECT_EQ(rifle.gunState, Gun::ReloadRequested);  // and sent back every frame
    EXPECT_EQ(rifle.Clip, 0);
}

TEST_F(GunTest, WithoutAReloadClipAReloadIsCancelled) {
    // The second rig has a world of its own, so it has to be ticked itself and needs its own run
    // past the first fire-rate interval.
    rig::RifleRig other;
    // None of the rig's clips has this name, so the reload has nothing to play.
    other.gun->ReloadPose = "Missing";
    other.RunFor(0.5);
    other.gun->Reload();
    other.world.Tick(rig::kFrame);
    EXPECT_EQ(other.gun->gunState, Gun::Ready);
    EXPECT_EQ(other.gun->Clip, 0);
}

TEST_F(GunTest, ReloadOnlyWhenReady) {
    // The state is forced instead of reached by play. Seven rounds differ from both 0 and 30, so
    // either half of a reload, the emptying or the refill, would show.
    for (int state : {Gun::Cooldown, Gun::Bolt, Gun::Reloading}) {
        rifle.gunState = state;
        rifle.Clip = 7;
        rifle.Reload();
        EXPECT_EQ(rifle.gunState, state);
        EXPECT_EQ(rifle.Clip, 7);
    }
}

TEST_F(GunTest, ShotsAreGatedByFireRateAndState) {
    rifle.SemiAuto = true;  // stays ready after a shot, so only the fire rate gates
    rifle.Shoot();
    EXPECT_EQ(Bullets(), 1u);
    EXPECT_EQ(rifle.gunState, Gun::Ready);
    EXPECT_EQ(rifle.Clip, 29);
    // RunGame is needed because the flying bullet halves the time scale. The waits add up to 0.15
    // + 0.07 = 0.22 s, just past the 0.2 s limit.
    RunGame(0.15);
    rifle.Shoot();
    EXPECT_EQ(Bullets(), 1u);  // within 0.2 s of game time
    RunGame(0.07);
    rifle.Shoot();
    EXPECT_EQ(Bullets(), 2u);

    // This wait satisfies the fire rate, which leaves the state as the sole reason for the
    // refusal. The empty magazine would otherwise turn the call into a reload request.
    RunGame(0.3);
    rifle.gunState = Gun::Cooldown;
    rifle.Clip = 0;
    rifle.Shoot();  // not ready: nothing at all, not even the empty-magazine check
    EXPECT_EQ(rifle.gunState, Gun::Cooldown);
    EXPECT_EQ(Bullets(), 2u);
}

TEST_F(GunTest, EmptyChamberAndMagazineGiveNoShotButAReload) {
    rifle.AmmoIn = 0;
    rifle.Clip = 0;
    rifle.Shoot();
    EXPECT_EQ(Bullets(), 0u);
    EXPECT_EQ(rifle.gunState, Gun::ReloadRequested);
    EXPECT_EQ(look->stunY, 0);
}

TEST_F(GunTest, InactiveRifleDoesNotShoot) {
    // The game object itself stays active, so it is the rifle's own flag that stops the shot.
    rifle.Active = false;
    rifle.Shoot();
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(GunTest, SpreadDrawsOneUnitWiderOnTheNegativeSide) {
    rifle.Spread = 2;
    // A single shot releases all 400 bullets, enough draws that each of the four possible values
    // turns up on both axes.
    rifle.BulletNum = 400;
    rifle.Shoot();
    std::set<int> xs, ys;
    for (engine::GameObject* shot : world.FindObjectsWithTag("Bullet")) {
        const engine::Vec3 f = shot->transform().forward();
        // Dividing by z gives the slope, and a thousandth is one unit of spread. Rounding removes
        // float error, and the set drops repeats, leaving the drawn range: -2 to 1 for a spread of
        // 2.
        xs.insert(static_cast<int>(std::lround(f.x / f.z * 1000)));
        ys.insert(static_cast<int>(std::lround(f.y / f.z * 1000)));
    }
    EXPECT_EQ(xs, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(ys, (std::set<int>{-2, -1, 0, 1}));
}

TEST_F(GunTest, OffsetTurnsTheShotByThousandths) {
    // Adjustments add up: (3, 0) and (0, -2) make (3, -2), which gives slopes of 0.003 and -0.002.
    rifle.OffsetAdjust({3, 0});
    rifle.OffsetAdjust({0, -2});
    rifle.Shoot();
    const engine::Vec3 f = world.FindWithTag("Bullet")->transform().forward();
    EXPECT_NEAR(f.x / f.z, 0.003, 1e-6);
    EXPECT_NEAR(f.y / f.z, -0.002, 1e-6);
}

TEST_F(GunTest, APlainShotFliesAHundredthOfASecondLaterWithTheCamerasUnchanged) {
    // The rig's aim dot is red, which makes this a plain shot; a green dot would start the bullet
    // camera.
    rifle.Shoot();
    EXPECT_FALSE(game::follow::followChk);
    // The template builds the flight disabled, so finding it enabled a frame later proves that the
    // shot started it.
    auto* flight = world.FindWithTag("Bullet")->GetComponent<game::AS_Bullet>();
    EXPECT_FALSE(flight->enabled());
    world.Tick(rig::kFrame);  // 0.0167 s > 0.01 s
    EXPECT_TRUE(flight->enabled());
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_TRUE(gunCamera->enabled());
    EXPECT_FALSE(followCamera->enabled());
    EXPECT_FALSE(glow->isEmitting());  // no muzzle glow on a plain shot
    // While the bullet flies the rifle leaves the time alone and the rise holds it at its limit.
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.5f);
}

// ---- Zoom -------------------------------------------------------------------------------------

TEST_F(GunTest, ZoomStepsStopAtBothEndsAndToggleLeavesTheScopePastTheLast) {
    rifle.ZoomDelta(-1);
    EXPECT_EQ(rifle.IndexZoom, 0);
    rifle.ZoomDelta(1);
    rifle.ZoomDelta(1);
    rifle.ZoomDelta(1);
    EXPECT_EQ(rifle.IndexZoom, 2);

    // From the hip, ZoomToggle raises the scope and moves to step 1 in one call. Each further call
    // adds a step, and the call past step 2 lowers the scope and returns to 0.
    rifle.IndexZoom = 0;
    rifle.ZoomToggle();
    EXPECT_TRUE(rifle.Zooming);
    EXPECT_EQ(rifle.IndexZoom, 1);
    rifle.ZoomToggle();
    EXPECT_EQ(rifle.IndexZoom, 2);
    rifle.ZoomToggle();
    EXPECT_FALSE(rifle.Zooming);
    EXPECT_EQ(rifle.IndexZoom, 0);
}

TEST_F(GunTest, FieldOfViewClosesATenthOfTheGapPerFrame) {
    mainCamera->fieldOfView = 60;
    rifle.Zoom();
    // Zoom raises the scope without changing the step, so the step is set by hand.
    rifle.IndexZoom = 1;  // 10 degrees
    world.Tick(rig::kFrame);
    EXPECT_NEAR(mainCamera->fieldOfView, 60 + (10 - 60) / 10.0f, 1e-4);
    // The multiplier belongs to the chosen step, not to the camera's current field: it is already
    // 0.16 while the field has just reached 55.
    EXPECT_NEAR(rifle.MouseSensitiveZoom, 0.16f, 1e-6);
    world.Tick(rig::kFrame);
    EXPECT_NEAR(look->sensitivityXMult, 0.16f, 1e-6);  // written the frame after
    EXPECT_TRUE(look->Noise);

    rifle.Zoom();
    // By now the field has gone from 60 to 55 to 50.5, so the first frame back closes a tenth of
    // the 9.5 degree gap and gives 51.45.
    const float fov = mainCamera->fieldOfView;
    world.Tick(rig::kFrame);
    EXPECT_NEAR(mainCamera->fieldOfView, fov + (60 - fov) / 10, 1e-4);
    EXPECT_FLOAT_EQ(look->sensitivityXMult, 1);
    EXPECT_FALSE(look->Noise);
}

// Adds the screen handler that writes the zoom read-out. The destructor body runs before the
// members are destroyed, so the services are uninstalled while the store still exists.
struct ZoomTextFixture : GunTest {
    engine::MemoryStore store;
    engine::GameObject& screen = world.CreateObject("GameController");
    engine::Text& zoomText = world.CreateObject("ZoomText").AddComponent<engine::Text>();
    game::GamePlay_UI_Handler* handler = nullptr;

    ZoomTextFixture() {
        game::Services::Install(world, store, nullptr, nullptr);
        handler = &screen.AddComponent<game::GamePlay_UI_Handler>();
        handler->ZoomText = &zoomText;
        // This frame lets the new handler start before the test body uses it.
        world.Tick(rig::kFrame);
    }
    ~ZoomTextFixture() override { game::Services::Uninstall(); }
};

TEST_F(ZoomTextFixture, TheSliderSelectsTheStepByTruncationAndShowsFiveTimesItsValue) {
    rifle.ZoomFOVLists.push_back(2);
    // The rifle sized the slider for three steps at its start, so the fourth entry needs the
    // maximum raised by hand.
    slider->SetMaxValue(3);
    rifle.Zoom();
    slider->SetValue(2.7f);
    EXPECT_EQ(rifle.IndexZoom, 2);
    // The step is truncated but the text is not: 2.7 selects step 2, while 5 * 2.7 = 13.5 is shown
    // as 14.
    EXPECT_EQ(zoomText.text, "14X");
    EXPECT_FALSE(aim->gameObject().activeSelf());

    slider->SetValue(0);  // back to 0: the scope stays up at step 0 and the aim dot stays hidden
    EXPECT_TRUE(rifle.Zooming);
    EXPECT_EQ(rifle.IndexZoom, 0);
    EXPECT_EQ(zoomText.text, "0X");
    world.Tick(rig::kFrame);
    EXPECT_FALSE(aim->gameObject().activeSelf());
}

TEST_F(ZoomTextFixture, LeavingTheScopeResetsTheSliderAndText) {
    rifle.Zoom();
    slider->SetValue(2);
    EXPECT_EQ(zoomText.text, "10X");
    rifle.Zoom();
    // The slider, step and text are checked after a frame has run, not straight after the call
    // that lowers the scope.
    world.Tick(rig::kFrame);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(rifle.IndexZoom, 0);
    EXPECT_EQ(zoomText.text, "0X");
}

TEST_F(GunTest, RaisingTheScopeHidesTheRifleViewAndShowsTheOverlayLater) {
    rifle.Zoom();
    // After 0.1 s the animator has its flag but the rifle view is still drawn; the switch to the
    // overlay comes within the next 0.3 s.
    RunFor(0.1);
    EXPECT_TRUE(gunViewAnimator->GetBool("zoom"));
    EXPECT_TRUE(gunCamera->enabled());
    RunFor(0.3);
    EXPECT_FALSE(gunCamera->enabled());
    EXPECT_TRUE(crossHair->gameObject().activeSelf());
    EXPECT_TRUE(slider->gameObject().activeSelf());

    rifle.Zoom();
    // Switch-offs scheduled while the view was still on keep coming for up to 0.3 s.
    RunGame(0.35);
    EXPECT_TRUE(gunCamera->enabled());
    EXPECT_FALSE(gunViewAnimator->GetBool("zoom"));
    EXPECT_FALSE(crossHair->gameObject().activeSelf());
    EXPECT_FALSE(slider->gameObject().activeSelf());
}

TEST_F(GunTest, SoundsFollowTheTimeScaleButNotBelowHalf) {
    rifle.bullet = &world.CreateObject("InFlight");  // a bullet in flight keeps the rifle off the time
    world.time().SetTimeScale(0.3f);
    // The time manager would raise the scale again, so it is disabled to hold 0.3. The pitch is
    // the larger of 0.5 and the scale: 0.3 gives 0.5, and 0.8 gives 0.8.
    time->SetEnabled(false);
    world.Tick(rig::kFrame);
    EXPECT_FLOAT_EQ(rifle.audiosource->pitch, 0.5f);
    world.time().SetTimeScale(0.8f);
    world.Tick(rig::kFrame);
    EXPECT_FLOAT_EQ(rifle.audiosource->pitch, 0.8f);
}

TEST_F(GunTest, BetweenShotsPlayRunsAtNormalSpeed) {
    // The slow rise of the time manager steps before the rifle's check, which restores 1.
    time->DoSlowotion(0.3f, 400);
    world.Tick(rig::kFrame);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.02f);
    // The slow motion is still under way, so the rifle has to win in every frame, not just the
    // first.
    for (int i = 0; i < 10; ++i) {
        world.Tick(rig::kFrame);
        EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    }
}

TEST_F(GunTest, APauseOrAFailureKeepsItsTimeScale) {
    game::GlobalScripts::GameStarted = false;  // what the pause does
    world.time().SetTimeScale(0.001f);
    // Real time is used because at a scale of 0.001 one second of game time would take 60000
    // frames.
    RunFor(1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.001f);

    engine::MemoryStore store;
    game::Services::Install(world, store, nullptr, nullptr);
    auto& screen = world.CreateObject("GameController").AddComponent<game::GamePlay_UI_Handler>();
    world.Tick(rig::kFrame);
    // With the flag set again, the pause rule no longer applies, and the failure itself must keep
    // the rifle off the time scale.
    game::GlobalScripts::GameStarted = true;
    screen.Level_Failed();  // a failure leaves the clock flag alone
    RunFor(1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), game::GamePlay_UI_Handler::kFailedTimeScale);
    // The store is local to this test, so the services must go before it leaves scope.
    game::Services::Uninstall();
}

TEST_F(GunTest, ShotSoundPlaysOnceWhenTheClipIsSet) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "shot";
    clip->samples.assign(2205, 0);
    rifle.SoundGunFire = clip;
    rifle.Shoot();
    world.Tick(rig::kFrame);
    auto& backend = dynamic_cast<engine::NullAudio&>(engine::AudioSystem::Of(world).backend());
    // A failed ASSERT ends the test here, which keeps the next line from indexing an empty list.
    ASSERT_EQ(backend.played().size(), 1u);
    EXPECT_EQ(backend.played()[0].clip, "shot");
}

TEST_F(GunTest, SwitchingRiflesKeepsOneActive) {
    engine::GameObject& second = world.CreateObject("Rifle2", &holder->transform());
    second.AddComponent<engine::Animation>();
    Gun& other = second.AddComponent<Gun>();
    holder->Guns.emplace_back(&other);
    // The new rifle needs a frame to start before the holder switches to it.
    world.Tick(rig::kFrame);
    holder->SwitchGun();
    EXPECT_FALSE(rifle.Active);
    EXPECT_FALSE(rifle.gameObject().activeSelf());
    EXPECT_TRUE(other.Active);
    EXPECT_EQ(holder->CurrentGun.get(), &other);
    // Without an index SwitchGun takes the next rifle and wraps from the last to the first.
    holder->SwitchGun();
    EXPECT_EQ(holder->CurrentGun.get(), &rifle);

    mainCamera->SetEnabled(false);  // no switching while the bullet camera runs
    holder->SwitchGun(1);
    EXPECT_EQ(holder->CurrentGun.get(), &rifle);
}

} // namespace
