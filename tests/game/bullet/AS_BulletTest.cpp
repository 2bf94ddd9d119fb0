#include <gtest/gtest.h>

#include <algorithm>

#include "tests/InstalledWorld.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/bullet/follow.h"
#include "tests/game/bullet/Targets.h"

namespace {

using targets::kAimHeight;
using targets::kFrame;

struct AS_BulletTest : ::testing::Test {
    test_support::InstalledWorld world;

    /// Ticks until the bullet is gone or `seconds` of game time passed; returns the frames run.
    int RunUntilGone(const engine::Ref<engine::GameObject>& shot, double seconds) {
        int frames = 0;
        const double until = world.time().gameTime() + seconds;
        while (shot && world.time().gameTime() < until) {
            world.Tick(kFrame);
            ++frames;
        }
        return frames;
    }
    game::AS_Bullet& Launch(game::AS_Bullet& flight) {
        flight.SetEnabled(true);
        return flight;
    }
};

TEST_F(AS_BulletTest, OneRayThroughHeadAndBodyDamagesNearestFirstAndTheBulletGoesAtTheEndOfThatFrame) {
    targets::Person person = targets::MakePerson(world, "Target", 0, 60);
    game::AS_Bullet& flight = Launch(targets::MakeBullet(world, {0, kAimHeight, 0}));
    engine::Ref<engine::GameObject> shot(flight.gameObject());
    int hp = person.health->hp;
    while (shot && hp == 100) {
        world.Tick(kFrame);
        hp = person.health->hp;
    }
    // Both zones were processed by the same ray, and the bullet did not outlive that frame.
    EXPECT_FALSE(shot);
    EXPECT_EQ(hp, 100 - 30 - 10);
    // The body, one unit behind the head, was the last damage: hits went nearest first.
    EXPECT_NEAR(person.health->distancedamage, 60 + 1 - 0.15f, 0.01);
}

TEST_F(AS_BulletTest, AKilledTargetIgnoresTheRestOfTheRay) {
    targets::Person person = targets::MakePerson(world, "Target", 0, 60);
    person.health->hp = 30;
    game::AS_Bullet& flight = Launch(targets::MakeBullet(world, {0, kAimHeight, 0}));
    engine::Ref<engine::GameObject> shot(flight.gameObject());
    RunUntilGone(shot, 1);
    EXPECT_EQ(person.health->hp, 0);  // the head's 30; the body's 10 came to a dead target
    EXPECT_EQ(game::DamageManager::KilledAnimal, 1);
}

TEST_F(AS_BulletTest, HitsBehindTheCreationPointAreIgnored) {
    // A zone just behind the start: the first running ray reaches 2 units back and strikes it.
    targets::Person behind = targets::MakePerson(world, "Behind", 0, -1.5f);
    game::AS_Bullet& flight = Launch(targets::MakeBullet(world, {0, kAimHeight, 0}));
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_EQ(behind.health->hp, 100);
    EXPECT_TRUE(flight.hittedList.empty());
    EXPECT_EQ(flight.hitcount, 0);
}

TEST_F(AS_BulletTest, AColliderMetByConsecutiveRaysIsProcessedOnce) {
    targets::Person person = targets::MakePerson(world, "Target", 0, 1.5f);
    // Only the body on the line of flight, 2.35 ahead: the launch ray (2 long) falls short of it.
    person.head->SetActive(false);
    game::AS_Bullet& flight = targets::MakeBullet(world, {0, 1.2f, 0});
    flight.MuzzleVelocity = 10;  // 0.2 units per physics step: rays of 2 units overlap
    flight.FirstRaylength = 0;
    flight.DestroyWhenHit = false;
    int processed = 0;
    flight.OnMessage("DoHit", [&](const engine::MessageArg&) { ++processed; });
    engine::Ref<engine::GameObject> shot(flight.gameObject());
    Launch(flight);
    world.Tick(kFrame);  // launch
    world.Tick(1.0 / 3);  // one long frame: 16 physics steps before the end-of-frame removal
    EXPECT_FALSE(shot);
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(person.health->hp, 90);
}

TEST_F(AS_BulletTest, AMissIsRemovedLifeTimeSecondsAfterLaunchAndClearsTheFollowFlag) {
    game::AS_Bullet& flight = Launch(targets::MakeBullet(world, {0, 0, 0}));
    engine::Ref<engine::GameObject> shot(flight.gameObject());
    world.Tick(kFrame);
    const double launched = world.time().gameTime();
    game::follow::followChk = true;
    RunUntilGone(shot, 5);
    EXPECT_FALSE(shot);
    EXPECT_NEAR(world.time().gameTime() - launched, 3, 2 * kFrame);
    EXPECT_FALSE(game::follow::followChk);
}

TEST_F(AS_BulletTest, ABulletThatHasNotMovedStillCastsATwoUnitHitRayEndingAtItsPosition) {
    // A head 2.4 ahead of the creation point, just past the shortest launch ray (2 units).
    targets::Person person = targets::MakePerson(world, "Target", 0, 2.4f);
    person.body->SetActive(false);
    game::AS_Bullet& flight = targets::MakeBullet(world, {0, kAimHeight, 0});
    flight.FirstRaylength = 0;
    // Moved on before launch (as a bullet waits during the camera launch): the first physics
    // step's ray, before the bullet has moved, reaches 2 units back over the head.
    flight.transform().SetPosition({0, kAimHeight, 3});
    Launch(flight);
    world.Tick(kFrame);  // launch (a frame shorter than the physics step)
    EXPECT_EQ(person.health->hp, 100);  // the launch ray fell short
    world.Tick(kFrame);  // the first physics step
    EXPECT_EQ(person.health->hp, 70);
}

TEST_F(AS_BulletTest, ALaunchRayHitMakesNoPresetCalls) {
    targets::RecordingPreset& preset = targets::AddActionCamera(world);
    targets::Person person = targets::MakePerson(world, "Target", 0, 10);
    world.Tick(kFrame);
    game::AS_Bullet& flight = targets::MakeBullet(world, {0, kAimHeight, 0});
    engine::Ref<engine::GameObject> shot(flight.gameObject());
    EXPECT_EQ(preset.calls, (std::vector<std::string>{"Shoot"}));
    Launch(flight);
    world.Tick(kFrame);
    EXPECT_FALSE(shot);
    EXPECT_EQ(person.health->hp, 60);
    EXPECT_EQ(preset.calls, (std::vector<std::string>{"Shoot", "OnBulletDestroy"}));
}

TEST_F(AS_BulletTest, ADistantTargetIsReportedAtLaunchOnApproachAndOnImpact) {
    targets::RecordingPreset& preset = targets::AddActionCamera(world);
    targets::MakePerson(world, "Target", 0, 200);
    world.Tick(kFrame);
    game::AS_Bullet& flight = Launch(targets::MakeBullet(world, {0, kAimHeight, 0}));
    RunUntilGone(engine::Ref<engine::GameObject>(flight.gameObject()), 1);
    EXPECT_EQ(preset.calls, (std::vector<std::string>{"Shoot", "FirstDetected Head", "FirstDetected Body",
                                                      "TargetDetected Head", "TargetHited Head", "TargetHited Body",
                                                      "OnBulletDestroy"}));
}

TEST_F(AS_BulletTest, WithGravityThePredictedPathFindsTheTargetOnlyWithinDetectorLength) {
    targets::RecordingPreset& preset = targets::AddActionCamera(world);
    targets::Person person = targets::MakePerson(world, "Target", 0, 300);
    world.Tick(kFrame);
    // Aimed a little high so the falling bullet crosses the body at 300.
    const engine::Vec3 aim = engine::math::Normalized({0, 0.0013f, 1});
    game::AS_Bullet& flight = Launch(targets::MakeBullet(world, {0, 1.2f, 0}, aim, true));
    world.Tick(kFrame);
    ASSERT_GE(preset.calls.size(), 2u);
    EXPECT_EQ(preset.calls[1], "FirstDetected Body");
    RunUntilGone(engine::Ref<engine::GameObject>(flight.gameObject()), 1);
    EXPECT_LT(person.health->hp, 100);

    preset.calls.clear();
    targets::Person far = targets::MakePerson(world, "Far", 5, 300);
    game::AS_Bullet& shortSight = targets::MakeBullet(world, {5, 1.2f, 0}, aim, true);
    shortSight.DetectorLength = 250;
    Launch(shortSight);
    RunUntilGone(engine::Ref<engine::GameObject>(shortSight.gameObject()), 1);
    EXPECT_EQ(preset.calls, (std::vector<std::string>{"Shoot", "TargetDetected Body", "TargetHited Body", "OnBulletDestroy"}));
    EXPECT_LT(far.health->hp, 100);
}

TEST_F(AS_BulletTest, IgnoredTagsAreNeverHit) {
    targets::Person person = targets::MakePerson(world, "Target", 0, 40);
    person.head->SetTag("Player");
    person.body->SetTag("Bullet");  // the bullet's own tag
    game::AS_Bullet& flight = Launch(targets::MakeBullet(world, {0, kAimHeight, 0}));
    RunUntilGone(engine::Ref<engine::GameObject>(flight.gameObject()), 0.2);
    EXPECT_EQ(person.health->hp, 100);
}

/// A slow bullet (0.2 units per physics step) whose 2-unit hit rays sweep every stretch, so one
/// long frame of many steps sees everything ahead before the end-of-frame removal.
game::AS_Bullet& SlowBullet(engine::World& world, float x) {
    game::AS_Bullet& flight = targets::MakeBullet(world, {x, kAimHeight, 0});
    flight.MuzzleVelocity = 10;
    flight.FirstRaylength = 0;
    flight.DestroyWhenHit = false;
    flight.SetEnabled(true);
    return flight;
}

TEST_F(AS_BulletTest, WithoutDestroyWhenHitOnlyADestroyerTagEndsDetection) {
    targets::Person first = targets::MakePerson(world, "First", 0, 2.4f);
    targets::Person second = targets::MakePerson(world, "Second", 0, 2.9f);
    targets::Person third = targets::MakePerson(world, "Third", 2, 2.4f);
    targets::Person fourth = targets::MakePerson(world, "Fourth", 2, 2.9f);
    for (const auto* p : {&first, &second, &third, &fourth}) p->body->SetActive(false);
    third.head->SetTag("scene");
    targets::RecordingPreset& preset = targets::AddActionCamera(world);
    world.Tick(kFrame);
    SlowBullet(world, 0);
    SlowBullet(world, 2);
    world.Tick(kFrame);   // launch
    world.Tick(1.0 / 3);  // 16 physics steps: the heads are met by separate rays
    EXPECT_EQ(first.health->hp, 70);
    EXPECT_EQ(second.health->hp, 70);
    EXPECT_EQ(third.health->hp, 70);
    EXPECT_EQ(fourth.health->hp, 100);  // detection ended at the "scene" tag
    EXPECT_EQ(std::count(preset.calls.begin(), preset.calls.end(), "OnBulletDestroy"), 1);
}

TEST_F(AS_BulletTest, NonZoneHitsPushRigidBodiesAndGetTheBulletsImpactEffect) {
    engine::GameObject& crate = targets::MakeBox(world, "Crate", {0, 1, 40}, {1, 1, 1});
    crate.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    game::AS_Bullet& flight = targets::MakeBullet(world, {0, 1, 0});
    flight.ParticleHit = engine::Template::FromBuilder("Spark", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& spark = w.CreateObject("Spark");
        spark.SetTag("Effect");
        return spark;
    });
    Launch(flight);
    RunUntilGone(engine::Ref<engine::GameObject>(flight.gameObject()), 0.5);
    world.Tick(kFrame);
    EXPECT_GT(crate.GetComponent<engine::Rigidbody>()->velocity().z, 0);
    engine::GameObject* spark = world.FindWithTag("Effect");
    ASSERT_TRUE(spark);
    EXPECT_NEAR(spark->transform().position().z, 39.5f, 1e-3);
    EXPECT_NEAR(spark->transform().forward().z, -1, 1e-4);  // along the face's normal
    for (int i = 0; i < 7 * 60 + 5; ++i) world.Tick(kFrame);
    EXPECT_FALSE(world.FindWithTag("Effect"));  // removed after 7 s
}

TEST_F(AS_BulletTest, AZoneHitSendsTheDamageMessageUpwardAndDoHitFromTheBullet) {
    targets::Person person = targets::MakePerson(world, "Target", 0, 40);
    float received = 0;
    person.root->AddComponent<targets::RecordingPreset>().OnMessage(
        "ApplyDamage", [&](const engine::MessageArg& a) { received += std::get<float>(a); });
    game::AS_Bullet& flight = targets::MakeBullet(world, {0, kAimHeight, 0});
    int doHits = 0;
    flight.OnMessage("DoHit", [&](const engine::MessageArg&) { ++doHits; });
    Launch(flight);
    RunUntilGone(engine::Ref<engine::GameObject>(flight.gameObject()), 0.5);
    EXPECT_FLOAT_EQ(received, 20);  // head and body, the bullet's Damage each
    EXPECT_EQ(doHits, 2);
}

TEST_F(AS_BulletTest, HitRaysPassThroughWalkThroughLayersButLookAheadRaysDoNot) {
    targets::RecordingPreset& preset = targets::AddActionCamera(world);
    targets::Person person = targets::MakePerson(world, "Target", 0, 200);
    engine::GameObject& foliage = targets::MakeBox(world, "Foliage", {0, kAimHeight, 100}, {4, 4, 1});
    foliage.SetLayer(26);
    engine::GameObject& ignored = targets::MakeBox(world, "Helper", {0, kAimHeight, 120}, {4, 4, 1});
    ignored.SetLayer(2);
    world.Tick(kFrame);
    game::AS_Bullet& flight = Launch(targets::MakeBullet(world, {0, kAimHeight, 0}));
    RunUntilGone(engine::Ref<engine::GameObject>(flight.gameObject()), 1);
    EXPECT_EQ(person.health->hp, 60);
    // The launch look-ahead on the default layers was stopped by nothing: foliage on layer 26 is
    // seen by it, but only hit zones are reported.
    EXPECT_EQ(preset.calls[1], "FirstDetected Head");
}

TEST_F(AS_BulletTest, ADebugLineTemplateDrawsEveryHitRayForTenSeconds) {
    std::vector<std::string> log;
    world.log().AddSink([&](std::string_view line) { log.emplace_back(line); });
    game::AS_Bullet& flight = targets::MakeBullet(world, {0, 0, 0});
    flight.lineRenderer = engine::Template::FromBuilder("Line", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& line = w.CreateObject("Line");
        line.AddComponent<engine::LineRenderer>();
        return line;
    });
    Launch(flight);
    world.Tick(kFrame);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Shoot with size 20");
    engine::GameObject* line = world.Find("laser 20 direction (0.0, 0.0, 1.0)");
    ASSERT_TRUE(line);
    auto* drawn = line->GetComponent<engine::LineRenderer>();
    EXPECT_EQ(drawn->positionCount(), 2);
    EXPECT_NEAR(drawn->GetPosition(1).z, 20, 1e-4);
    for (int i = 0; i < 10 * 60 + 2; ++i) world.Tick(kFrame);
    EXPECT_FALSE(world.Find("laser 20 direction (0.0, 0.0, 1.0)"));
}

} // namespace
