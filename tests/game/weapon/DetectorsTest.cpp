/*
 * Checks the detectors that ride on a bullet, look along its path and slow time, pay a bonus or
 * give up the bullet camera depending on what they meet first. A test places targets or walls at
 * chosen distances, adds a detector to the rig's bullet, ticks one frame so that it can start, and
 * then counts physics steps. The detectors share static flags: follow::followChk says that the
 * bullet camera is on, Gun::camDetachChk asks the follow camera to let go, and bulletRayHit keeps
 * its hit and organ flags. Statics outlive a world, so they have to be set again for each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/InstalledWorld.h"
#include "engine/store/MemoryStore.h"
#include "game/bullet/follow.h"
#include "game/damage/Hit_Normal.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/Gun.h"
#include "game/weapon/TimeManager.h"
#include "game/weapon/bulletDetector.h"
#include "game/weapon/bulletRayHit.h"
#include "game/weapon/bulletRayHit1.h"
#include "game/weapon/bulletRayHit2.h"
#include "game/weapon/bulletRotate.h"
#include "game/weapon/fireOn.h"
#include "tests/game/bullet/Targets.h"

namespace {

using targets::kAimHeight;
using targets::kFrame;

/// A bullet at the origin, at aim height, facing +Z, for the detectors to ride; the slow-motion
/// holder; the gameplay screen with its hit texts; the bullet camera on.
struct DetectorRig {
    // The world comes first because members are initialised in the order they are declared, and
    // the references below are created from it.
    test_support::InstalledWorld world;
    engine::MemoryStore store;
    engine::GameObject& holder = world.CreateObject("Player");
    game::TimeManager& time = holder.AddComponent<game::TimeManager>();
    game::bulletDetector& detector = holder.AddComponent<game::bulletDetector>();
    engine::GameObject& hitText = world.CreateObject("HitText");
    engine::GameObject& scoreText = world.CreateObject("ScoreText");
    engine::GameObject& bullet = world.CreateObject("Bullet");

    DetectorRig() {
        // These flags keep their values from one test to the next, so each rig puts them in the
        // state of a bullet in flight with its camera on.
        game::GlobalScripts::GameStarted = true;
        game::follow::followChk = true;
        game::Gun::camDetachChk = false;
        game::bulletRayHit::Bullet_hitted = false;
        game::Services::Install(world, store, nullptr, nullptr);
        auto& screen = world.CreateObject("GameController").AddComponent<game::GamePlay_UI_Handler>();
        screen.hitText = &hitText;
        screen.ScoreText = &scoreText;
        hitText.SetActive(false);
        scoreText.SetActive(false);
        detector.time = &time;
        time.SetEnabled(false);  // hold each requested time scale
        bullet.transform().SetPosition({0, kAimHeight, 0});
        world.Tick(kFrame);
    }
    ~DetectorRig() { game::Services::Uninstall(); }

    /// Runs frames until `count` more physics steps have run.
    void Steps(int count) {
        for (int done = 0; done < count;) {
            // A frame need not contain a physics step: at a time scale of 0.015 a 1/60 s frame
            // advances the game by just 0.00025 s. Watching the physics clock keeps the count
            // right in slow motion.
            const double before = world.time().physicsTime();
            world.Tick(kFrame);
            if (world.time().physicsTime() > before) ++done;
        }
    }
    // A box with no hit zone, wide enough to block the bullet's line, with its centre `z` ahead of
    // the bullet.
    engine::GameObject& Wall(float z) { return targets::MakeBox(world, "Wall", {0, kAimHeight, z}, {4, 4, 0.2f}); }
    /// A hit zone that is neither head nor body (an animal's part), named `name`.
    void OtherZone(const std::string& name, float z) {
        engine::GameObject& zone = targets::MakeBox(world, name, {0, kAimHeight, z}, {1, 1, 0.2f});
        zone.SetTag("Animal");
        zone.AddComponent<game::Hit_Normal>();
    }
    float scale() const { return world.time().timeScale(); }
};

TEST(Detectors, TheMainDetectorAdvancesStageByStageAndDeepensTheSlowMotionNearTheTarget) {
    struct Case {
        float targetAt;  // the head's distance ahead
        bool first, running, near;
        float scale;
    };
    // One physics step is enough for several stages. At 100 only the first passes, at 20 the
    // second does too, and at 5 all three do and the time scale drops to 0.015.
    for (Case c : {Case{100, true, false, false, 1}, Case{20, true, true, false, 1}, Case{5, true, true, true, 0.015f}}) {
        DetectorRig rig;
        targets::MakePerson(rig.world, "Target", 0, c.targetAt);
        auto& stages = rig.bullet.AddComponent<game::bulletRayHit>();
        rig.world.Tick(kFrame);  // its first frame
        rig.Steps(1);
        EXPECT_EQ(stages.firstDetecte, c.first) << c.targetAt;
        EXPECT_EQ(stages.runningDetect, c.running) << c.targetAt;
        EXPECT_EQ(stages.hitTarget, c.near) << c.targetAt;
        EXPECT_FLOAT_EQ(rig.scale(), c.scale) << c.targetAt;
        EXPECT_TRUE(game::follow::followChk) << c.targetAt;
        EXPECT_FALSE(game::Gun::camDetachChk) << c.targetAt;
    }
}

TEST(Detectors, AnObstacleOnThePathGivesTheBulletCameraUpAndFromStageTwoOnLetsTheFollowCameraGo) {
    DetectorRig rig;
    targets::MakePerson(rig.world, "Target", 0, 100);
    engine::GameObject& wall = rig.Wall(50);
    auto& stages = rig.bullet.AddComponent<game::bulletRayHit>();
    // Left set as if by an earlier shot; the detector's first frame has to clear it.
    game::Gun::camDetachChk = true;
    rig.world.Tick(kFrame);
    EXPECT_FALSE(game::Gun::camDetachChk) << "a new detector clears a stale request";
    // Stage 1: the wall is the first thing on the path.
    rig.Steps(1);
    // A wall at the first stage ends the bullet camera without asking the follow camera to let go.
    // That request is expected only once the first stage has passed.
    EXPECT_FALSE(game::follow::followChk);
    EXPECT_FALSE(game::Gun::camDetachChk);
    EXPECT_FALSE(stages.firstDetecte);
    // Removed at once, so that the path to the target is clear for the steps below and followChk
    // is the one thing left to hold the detector back.
    rig.world.DestroyImmediate(wall);
    rig.Steps(3);
    EXPECT_FALSE(stages.firstDetecte) << "nothing runs again while the bullet camera is off";

    // Stage 2: the target was confirmed, then a wall comes within 30.
    game::follow::followChk = true;
    rig.Steps(1);
    ASSERT_TRUE(stages.firstDetecte);
    // The wall at 25 is inside the second stage's range of 30 and stands in front of the target at
    // 100.
    rig.Wall(25);
    rig.Steps(1);
    EXPECT_FALSE(game::follow::followChk);
    EXPECT_TRUE(game::Gun::camDetachChk);
    EXPECT_FALSE(stages.runningDetect);
}

TEST(Detectors, TheBonusPaysOnceForTheZoneAboutToBeStruckAndNotForAHeadBehindAPane) {
    // One arrangement in front of the bullet and the coins it should earn. The scenery is a
    // function because it has to be built inside each case's own rig.
    struct Case {
        const char* what;
        std::function<void(DetectorRig&)> scenery;
        int cash;
    };
    const Case cases[] = {
        {"a head just ahead", [](DetectorRig& r) { targets::MakePerson(r.world, "Target", 0, 0.6f); }, 2000},
        {"a body just ahead", [](DetectorRig& r) { targets::MakePerson(r.world, "Target", 0, -0.4f).head->SetActive(false); },
         2000},
        {"a head behind a pane",
         [](DetectorRig& r) {
             targets::MakePerson(r.world, "Target", 0, 0.9f);
             // The pane at 0.4 lies between the bullet at 0 and the head at 0.9, so the ray meets
             // the pane first and no bonus is due.
             targets::MakeBox(r.world, "Pane", {0, kAimHeight, 0.4f}, {2, 2, 0.05f});
         },
         0},
        {"an animal's zone just ahead", [](DetectorRig& r) { r.OtherZone("Flank", 0.6f); }, 0},
    };
    for (const Case& c : cases) {
        DetectorRig rig;
        c.scenery(rig);
        auto& stages = rig.bullet.AddComponent<game::bulletRayHit>();
        // Marks the first two stages as passed, so that a target this close is judged by the last
        // stage alone.
        stages.firstDetecte = stages.runningDetect = true;
        rig.world.Tick(kFrame);
        // Three steps give the detector several chances to pay. The total must still be 2000, not
        // 4000 or 6000.
        rig.Steps(3);
        EXPECT_EQ(rig.store.GetInt("Coins", 0), c.cash) << c.what;
        // The hit text, the score text and the static hit flag go together with the payment: all
        // on when it is made, all off when it is not.
        EXPECT_EQ(rig.hitText.activeSelf(), c.cash > 0) << c.what;
        EXPECT_EQ(rig.scoreText.activeSelf(), c.cash > 0) << c.what;
        EXPECT_EQ(game::bulletRayHit::Bullet_hitted, c.cash > 0) << c.what;
    }
}

TEST(Detectors, TheCloseRayMarksTheOrgansItSees) {
    for (const std::string organ : {"LungAnim", "Heart", "Brain Prefeb"}) {
        DetectorRig rig;
        // The rig does not reset the organ flags, so they are cleared here; otherwise one organ's
        // flag would leak into the next case.
        game::bulletRayHit::lung_s = game::bulletRayHit::Heart_s = game::bulletRayHit::brain_s = false;
        rig.OtherZone(organ, 6);
        auto& stages = rig.bullet.AddComponent<game::bulletRayHit>();
        stages.firstDetecte = stages.runningDetect = true;
        rig.world.Tick(kFrame);
        rig.Steps(1);
        EXPECT_TRUE(stages.hitTarget) << organ;
        EXPECT_FLOAT_EQ(rig.scale(), 0.015f) << organ;
        // Each flag is compared with the organ's name, so the two flags for the other organs must
        // stay false as well.
        EXPECT_EQ(game::bulletRayHit::lung_s, organ == "LungAnim") << organ;
        EXPECT_EQ(game::bulletRayHit::Heart_s, organ == "Heart") << organ;
        EXPECT_EQ(game::bulletRayHit::brain_s, organ == "Brain Prefeb") << organ;
    }
}

// Each case tells its detector apart by range: the approach one reacts to a zone at 35 but not at
// 45 and asks for 0.01, the close one reacts at 8 and asks for 0.05. A wall within range leaves
// time alone and turns the bullet camera off.
TEST(Detectors, TheApproachAndCloseDetectorsSlowTimeOnTheirOwnRangesOnlyWhileTheBulletCameraIsOn) {
    struct Case {
        const char* what;
        bool approach;  // bulletRayHit1, else bulletRayHit2
        float at;
        bool wall;
        bool armed;  // the bullet camera is on
        float scale;
        bool followChk;
    };
    const Case cases[] = {
        {"approach, a zone within 40", true, 35, false, true, 0.01f, true},
        {"approach, a zone beyond 40", true, 45, false, true, 1, true},
        {"approach, a wall within 40", true, 35, true, true, 1, false},
        {"approach, a plain shot", true, 35, false, false, 1, false},
        {"close, a zone within 10", false, 8, false, true, 0.05f, true},
        {"close, a wall within 10", false, 8, true, true, 1, false},
        {"close, a plain shot", false, 8, false, false, 1, false},
    };
    for (const Case& c : cases) {
        DetectorRig rig;
        // Overrides the rig's default of true. In the plain shot cases the flag starts false and
        // must still be false at the end.
        game::follow::followChk = c.armed;
        if (c.wall) {
            rig.Wall(c.at);
        } else {
            targets::MakePerson(rig.world, "Target", 0, c.at);
        }
        bool seen = false;
        float scale = 1;
        if (c.approach) {
            auto& approach = rig.bullet.AddComponent<game::bulletRayHit1>();
            rig.world.Tick(kFrame);
            rig.Steps(2);
            seen = approach.runningDetect;
            scale = rig.scale();
            EXPECT_EQ(game::bulletRayHit1::instance.get(), &approach) << c.what;
        } else {
            auto& close = rig.bullet.AddComponent<game::bulletRayHit2>();
            rig.world.Tick(kFrame);
            rig.Steps(1);
            seen = close.hitTarget;
            // Saved before the scale is reset below, because the common checks after the branches
            // need the value the detector asked for.
            scale = rig.scale();
            // It acts once: a later step does not ask again.
            rig.world.time().SetTimeScale(1);
            // With time back at 1 and the target still in range, another step would slow it again
            // if the detector acted more than once.
            rig.Steps(1);
            EXPECT_FLOAT_EQ(rig.scale(), 1) << c.what;
        }
        EXPECT_FLOAT_EQ(scale, c.scale) << c.what;
        // An expected scale below 1 doubles as the expected detection, since time is slowed
        // exactly in the cases where a zone is found.
        EXPECT_EQ(seen, c.scale < 1) << c.what;
        EXPECT_EQ(game::follow::followChk, c.followChk) << c.what;
    }
}

TEST(Detectors, TheBulletModelSpinsInGameTimeAndFireOnCreatesAnUnturnedCopy) {
    test_support::InstalledWorld world;
    engine::GameObject& model = world.CreateObject("Model");
    model.AddComponent<game::bulletRotate>();
    world.time().SetTimeScale(0.1f);
    world.Tick(kFrame);
    world.Tick(kFrame);  // twice 0.1 x 1/60 s of game time: 1.67 degrees each, about its own forward axis
    // The spin is 1000 degrees per game second: 1000 x 0.1 / 60 is 1.67 degrees a frame, 3.33
    // after two. The forward check below shows that the turn is about the model's own axis.
    EXPECT_NEAR(engine::math::Angle(model.transform().rotation(), engine::Quat{1, 0, 0, 0}), 2 * 1000 * 0.1 / 60, 0.01);
    EXPECT_NEAR(engine::math::Angle(model.transform().forward(), engine::math::kForward), 0, 1e-3);

    auto recipe = engine::Template::FromBuilder("Shot", [](engine::World& w) -> engine::GameObject& { return w.CreateObject("Shot"); });
    engine::GameObject& gun = world.CreateObject("Gun");
    // The gun is turned by 90 degrees so that a copied rotation would show. The shot must take the
    // gun's position but keep the identity rotation.
    gun.transform().SetPositionAndRotation({1, 2, 3}, engine::math::Euler(0, 90, 0));
    auto& spawner = gun.AddComponent<game::fireOn>();
    spawner.fire();  // without a template: nothing
    EXPECT_FALSE(world.Find("Shot"));
    spawner.bullet = recipe;
    spawner.fire();
    engine::GameObject* shot = world.Find("Shot");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->transform().position(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(shot->transform().rotation(), (engine::Quat{1, 0, 0, 0}));
}

} // namespace
