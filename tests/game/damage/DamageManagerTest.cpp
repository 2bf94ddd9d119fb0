/*
 * Follows a target from its first damage to the end of the level: health, the kill count, score,
 * the kill camera, the swap to a dead body and level completion. The fixture builds the
 * surrounding scene, and its helpers add a target, make an idle bullet and deliver a hit by
 * calling the zone's OnHit, so most tests need no flight or ray. A kill takes effect within that
 * call, while removal of the target and completion follow over later frames in slowed game time.
 * Kill count, death flag, enemy count and followChk are static, so they carry over between tests
 * unless set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "game/bullet/follow.h"
#include "game/damage/KillCamera.h"
#include "game/damage/ScoreManager.h"
#include "game/level/Game_Controller.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/Gun.h"
#include "tests/game/bullet/Targets.h"

namespace {

using game::DamageManager;
using targets::kFrame;

/// A dead-body template: a root with the namesakes of a person's parts, each at its own pose,
/// plus a part the living target does not have.
std::shared_ptr<engine::Template> DeadBody(const std::string& name) {
    // The builder may run long after this function returns, so it captures the name by value. The
    // local positions differ from a living person's (head at 0.3 here, 1.6 there), so matching
    // positions after a swap can only come from copying the pose.
    return engine::Template::FromBuilder(name, [name](engine::World& w) -> engine::GameObject& {
        engine::GameObject& root = w.CreateObject(name);
        root.SetTag("Dead");
        w.CreateObject("Head", &root.transform()).transform().SetLocalPosition({0, 0.3f, 0.2f});
        engine::GameObject& body = w.CreateObject("Body", &root.transform());
        body.transform().SetLocalPosition({0, 0.1f, 0.1f});
        w.CreateObject("Hand", &body.transform()).transform().SetLocalPosition({0.4f, 0, 0});
        w.CreateObject("Blood", &root.transform()).transform().SetLocalPosition({0, 0.01f, -0.5f});
        return root;
    });
}

struct DamageTest : ::testing::Test {
    test_support::InstalledWorld world;
    engine::MemoryStore store;
    engine::GameObject* screenObject = nullptr;
    game::GamePlay_UI_Handler* screen = nullptr;
    engine::GameObject* successPanel = nullptr;
    engine::GameObject* killCamera = nullptr;
    game::Gun* rifle = nullptr;
    std::vector<engine::Animation*> chairs;
    std::vector<std::string> log;

    DamageTest() {
        // Process-wide statics, as a fresh process has them (the tests also run in one process).
        DamageManager::KilledAnimal = 0;
        DamageManager::isDead = false;
        game::Services::Install(world, store, nullptr, nullptr);
        // The line arrives as a view, so it is copied into an owned string that stays valid for
        // later counting.
        world.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
        // The scene is built as one batch, so the success panel and the chairs are assigned before
        // the batch ends and the first frame runs.
        world.BeginBuilding();
        screenObject = &world.CreateObject("GameController");
        screen = &screenObject->AddComponent<game::GamePlay_UI_Handler>();
        successPanel = &world.CreateObject("SuccessPanel");
        successPanel->SetActive(false);
        screen->successPanel = successPanel;
        engine::GameObject& player = world.CreateObject("Player");
        rifle = &world.CreateObject("Rifle", &player.transform()).AddComponent<game::Gun>();
        killCamera = &world.CreateObject("Cam_Anim");
        killCamera->AddComponent<engine::Camera>();
        killCamera->AddComponent<game::KillCamera>();
        auto& controller = world.CreateObject("Controller").AddComponent<game::Game_Controller>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& chair = world.CreateObject("Chair" + std::to_string(i));
            chairs.push_back(&chair.AddComponent<engine::Animation>());
            // Switched off so that a kill can be seen to start them.
            chairs.back()->SetEnabled(false);
            controller.Chair.emplace_back(&chair);
        }
        world.EndBuilding(world.roots());
        // Each kill takes one off this count and reaching zero completes the level, so tests with
        // two targets raise it to 2 themselves.
        game::GlobalScripts::totalEnemy = 1;
        world.Tick(kFrame);
    }
    // A destructor's body runs before the members are destroyed, so the services are removed while
    // the world and store they were installed with still exist.
    ~DamageTest() override { game::Services::Uninstall(); }

    // The number of variants decides what follows a kill. A kill shot takes variant 2, so three
    // variants swap at once, one or two wait for a random pick in the next frame, and none leaves
    // the target standing. They are added before the tick, in which the target starts and clears
    // the death flag.
    targets::Person Person(const std::string& name, float z, int variants) {
        targets::Person p = targets::MakePerson(world, name, 0, z);
        for (int i = 0; i < variants; ++i) p.health->deadbody.push_back(DeadBody(name + "Dead" + std::to_string(i)));
        world.Tick(kFrame);
        return p;
    }
    /// A launched-looking bullet to pass to zones: shot from the origin along +Z.
    game::AS_Bullet& Bullet() {
        // The bullet stays disabled and does not fly; zones read it for the place it was shot
        // from, which the distance is measured against.
        game::AS_Bullet& bullet = targets::MakeBullet(world, {0, 0, 0});
        bullet.pointShoot = {0, 0, 0};
        return bullet;
    }
    // Stands in for an impact: it fills in a ray result at the zone's centre and calls the zone's
    // handler directly. The object needs both a collider and a hit zone.
    void Hit(engine::GameObject& zoneObject, game::AS_Bullet& bullet) {
        engine::RaycastHit hit;
        hit.point = zoneObject.transform().position();
        hit.collider = zoneObject.GetComponent<engine::Collider>();
        hit.transform = &zoneObject.transform();
        zoneObject.GetComponent<game::AS_BulletHiter>()->OnHit(hit, bullet);
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

TEST_F(DamageTest, TenBodyHitsOrFourHeadHitsKillAHundredHealthTarget) {
    targets::Person a = Person("A", 20, 0);
    targets::Person b = Person("B", 30, 0);
    game::AS_Bullet& bullet = Bullet();
    game::GlobalScripts::totalEnemy = 2;
    // A body hit costs 10, so the target must still be alive before the tenth and reach exactly 0
    // with it.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_FALSE(a.health->killed) << i;
        Hit(*a.body, bullet);
    }
    EXPECT_EQ(a.health->hp, 0);
    EXPECT_TRUE(a.health->killed);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(b.health->killed) << i;
        Hit(*b.head, bullet);
    }
    // Four head hits at 30 each take 120 from 100. Health is not clamped at zero, so it ends at
    // -20.
    EXPECT_EQ(b.health->hp, -20);
    EXPECT_TRUE(b.health->killed);
    // Measured from where the bullet was fired to the hit point: 30 along and 1.6 up, about 30.04.
    EXPECT_NEAR(b.health->distancedamage, std::hypot(30.0f, targets::kAimHeight), 1e-3);
}

TEST_F(DamageTest, AKillIsCountedOnceAndShownSlowedWithTheKillCamera) {
    targets::Person p = Person("Target", 20, 3);
    rifle->Zooming = true;
    // Equal to one head hit, so the first shot kills exactly and any further damage would show as
    // a negative value.
    p.health->hp = 30;
    game::AS_Bullet& bullet = Bullet();
    Hit(*p.head, bullet);
    Hit(*p.body, bullet);  // a dead target ignores further damage
    EXPECT_EQ(p.health->hp, 0);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(game::GlobalScripts::totalEnemy, 0);
    EXPECT_EQ(Count("Dead Counter 1"), 1);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.3f);
    EXPECT_TRUE(killCamera->GetComponent<engine::Camera>()->enabled());
    // It looks at the victim, not at the sky.
    const engine::Vec3 centre = p.root->transform().position() + engine::Vec3{0, 1, 0};
    const engine::Vec3 toVictim = centre - killCamera->transform().position();
    // The angle to a point one unit above the victim's feet must be under a degree, which catches
    // a camera that is enabled but aimed elsewhere.
    EXPECT_LT(engine::math::Angle(killCamera->transform().forward(), toVictim), 1.0f);
    // The camera stands 4.5 away on the level and 0.9 above the victim's centre, about 4.59 in a
    // straight line.
    EXPECT_NEAR(engine::math::Magnitude(toVictim), std::hypot(4.5f, 0.9f), 0.05f);
    EXPECT_FALSE(rifle->Zooming);
    EXPECT_TRUE(DamageManager::isDead);
    for (engine::Animation* chair : chairs) EXPECT_TRUE(chair->enabled());
}

TEST_F(DamageTest, TheKillCameraKeepsInFrontOfWallsTurnsRoundTheVictimAndHandsTheViewBack) {
    auto& kill = *killCamera->GetComponent<game::KillCamera>();
    const engine::Vec3 victim{0, 0, 30}, shooter{0, 5, 0};
    // With nothing in the way this is the preferred spot; the later spots are judged against it.
    // The line of fire runs along x = 0, so the sign of x tells which side was chosen.
    const engine::Vec3 open = kill.Spot(victim, shooter);
    EXPECT_LT(open.z, victim.z) << "on the shooter's side";
    EXPECT_GT(open.y, victim.y + 1) << "above the victim's centre";

    // A wall a metre out on that side leaves too little room in front of it: the other side.
    const float side = std::copysign(1.0f, open.x);
    // The wall's near face is 0.8 from the line of fire, far less than the 4.5 the camera wants.
    targets::MakeBox(world, "Wall", {side, 1, 30}, {0.4f, 6, 6});
    // A frame runs after each new wall, before the next spot is asked for.
    world.Tick(kFrame);
    const engine::Vec3 walled = kill.Spot(victim, shooter);
    EXPECT_LT(walled.x * open.x, 0) << "the other side of the line of fire";
    EXPECT_NEAR(engine::math::Distance(walled, victim + engine::Vec3{0, 1, 0}), std::hypot(4.5f, 0.9f), 0.05f);
    // With both sides blocked the camera has to come closer: it must stay in front of a wall, yet
    // not end up inside the victim.
    targets::MakeBox(world, "Wall2", {-side, 1, 30}, {0.4f, 6, 6});  // walls on both sides
    world.Tick(kFrame);
    const engine::Vec3 boxedIn = kill.Spot(victim, shooter);
    const float reach = engine::math::Distance(boxedIn, victim + engine::Vec3{0, 1, 0});
    EXPECT_LT(reach, 1.5f) << "in front of a wall";
    EXPECT_GT(reach, 0.5f);

    kill.Frame(victim, shooter);
    auto& camera = *killCamera->GetComponent<engine::Camera>();
    EXPECT_TRUE(camera.enabled());
    const engine::Vec3 start = killCamera->transform().position();
    // One long step and not thirty short ones; the camera must both move and still point at its
    // focus afterwards.
    world.Tick(kFrame * 30);  // half a second of real time
    EXPECT_GT(engine::math::Distance(killCamera->transform().position(), start), 0.01f) << "it turns";
    EXPECT_LT(engine::math::Angle(killCamera->transform().forward(), kill.focus() - killCamera->transform().position()), 1.0f);
    // Two more seconds make 2.5 in total, enough for the shot to end and the camera to switch
    // itself off.
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);
    EXPECT_FALSE(camera.enabled()) << "the view goes back after its moment";
    EXPECT_FALSE(kill.showing());

    // A bullet-camera shot frames its own kill: no cut to the kill camera.
    targets::Person p = Person("Target", 20, 0);
    game::GlobalScripts::totalEnemy = 1;
    // The flag must be set while the damage is applied, because that call decides whether the kill
    // camera cuts in. It is cleared straight after so that it does not leak into other tests.
    game::follow::followChk = true;
    p.health->ApplyDamage(200, {}, 20, 2);
    game::follow::followChk = false;
    EXPECT_TRUE(p.health->killed);
    EXPECT_FALSE(camera.enabled());
}

TEST_F(DamageTest, TheDeadBodyTakesTheTargetsPoseAndTheTargetGoesASecondLater) {
    targets::Person p = Person("Target", 20, 3);
    // Root and head are both turned and the head is moved, so a swap that copied only the root, or
    // only positions, would fail the checks below.
    p.root->transform().SetRotation(engine::math::Euler(0, 30, 0));
    p.head->transform().SetLocalRotation(engine::math::Euler(40, 10, 0));
    p.head->transform().SetLocalPosition({0.1f, 1.5f, 0.2f});
    // Paused beforehand so the check after the kill can show that the kill resumes sound.
    engine::AudioSystem::Of(world).SetPaused(true);
    p.health->hp = 30;
    // A tracking reference, which turns false once the object is destroyed; the plain pointer in
    // the person would dangle.
    engine::Ref<engine::GameObject> target(p.root);
    // World poses are taken before the hit, since the kill hides the target and brings in the body
    // within the same call.
    const engine::Vec3 headPosition = p.head->transform().position();
    const engine::Quat headRotation = p.head->transform().rotation();
    const engine::Vec3 bodyPosition = p.body->transform().position();

    Hit(*p.head, Bullet());  // a kill shot: variant 2
    engine::GameObject* dead = world.Find("TargetDead2");
    // Asserted and not merely expected, because the lines below dereference it.
    ASSERT_TRUE(dead);
    EXPECT_FALSE(world.Find("TargetDead0"));
    EXPECT_NEAR(engine::math::Distance(dead->transform().position(), p.root->transform().position()), 0, 1e-5);
    engine::Transform* deadHead = dead->transform().Find("Head");
    EXPECT_NEAR(engine::math::Distance(deadHead->position(), headPosition), 0, 1e-5);
    EXPECT_NEAR(engine::math::Angle(deadHead->rotation(), headRotation), 0, 0.01);
    EXPECT_NEAR(engine::math::Distance(dead->transform().Find("Body")->position(), bodyPosition), 0, 1e-5);
    // Parts without a namesake keep their own pose in the body's frame.
    const engine::Vec3 blood = dead->transform().Find("Blood")->localPosition();
    EXPECT_NEAR(engine::math::Distance(blood, {0, 0.01f, -0.5f}), 0, 1e-5);
    EXPECT_FALSE(engine::AudioSystem::Of(world).paused());

    // Hidden at once but destroyed only later, so the target can still be read here.
    EXPECT_FALSE(target->activeSelf());
    // At scale 0.3 a frame adds 0.005 s of game time, so 200 frames make up the one second.
    for (int i = 0; i < 200 && target; ++i) world.Tick(kFrame);  // 1 s at the kill's time scale 0.3
    EXPECT_FALSE(target);
    // The two extra frames ran at full speed before the kill: one in the fixture and one when the
    // target was added.
    EXPECT_NEAR(world.time().gameTime(), 1 + 2 * kFrame, 0.05);
}

TEST_F(DamageTest, TwoBulletsInOneFrameKillOnce) {
    targets::Person p = Person("Target", 40, 0);  // no dead body: the target stays in the world
    p.health->hp = 30;
    world.BeginBuilding();
    world.EndBuilding({});
    targets::MakeBullet(world, {0, targets::kAimHeight, 0}).SetEnabled(true);
    targets::MakeBullet(world, {0, targets::kAimHeight, 0.01f}).SetEnabled(true);
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    EXPECT_TRUE(p.health->killed);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    // Zero and not -1: a second kill would take the enemy count below zero.
    EXPECT_EQ(game::GlobalScripts::totalEnemy, 0);
    EXPECT_EQ(Count("Dead Counter 1"), 1);
    EXPECT_EQ(Count("Dead Counter 2"), 0);
}

TEST_F(DamageTest, AKillsDistanceScoreIsAddedOnceEvenWhenTheBodySwapComesLater) {
    // The score keeper gets its first frame before the target exists, so it is running when the
    // kill is scored.
    auto& scores = world.CreateObject("Score").AddComponent<game::ScoreManager>();
    world.Tick(kFrame);
    targets::Person p = Person("Target", 1200, 2);  // a kill shot needs variant 2: fewer than three
    p.health->hp = 30;
    game::AS_Bullet& bullet = Bullet();
    Hit(*p.head, bullet);
    EXPECT_TRUE(p.root->activeSelf());  // no variant 2: not swapped yet
    EXPECT_EQ(scores.Score, 30250);     // 10 x 5 for the kill shot, at 1200 units
    world.Tick(kFrame);                 // the frame update swaps a random variant
    EXPECT_FALSE(p.root->activeSelf());
    // Either name is accepted because the pick between the two variants is random.
    EXPECT_TRUE(world.Find("TargetDead0") || world.Find("TargetDead1"));
    // Same total as before the swap: the score belongs to the kill, and the later swap must not
    // add it again.
    EXPECT_EQ(scores.Score, 30250);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

TEST_F(DamageTest, ATargetWithoutDeadBodiesStaysAndScoresOnce) {
    auto& scores = world.CreateObject("Score").AddComponent<game::ScoreManager>();
    world.Tick(kFrame);
    targets::Person p = Person("Target", 50, 0);
    p.health->hp = 10;
    Hit(*p.body, Bullet());
    // Frames in which the dead target is still updated; with no body to swap in, it must neither
    // score nor count again.
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);
    EXPECT_TRUE(p.root->activeSelf());
    EXPECT_EQ(scores.Score, 10 * 6);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(game::GlobalScripts::totalEnemy, 0);
}

TEST_F(DamageTest, OnlyTheLastKillCompletesTheLevel) {
    targets::Person a = Person("A", 20, 3);
    targets::Person b = Person("B", 30, 3);
    game::GlobalScripts::totalEnemy = 2;
    game::GlobalScripts::GameStarted = true;
    a.health->hp = b.health->hp = 30;
    Hit(*a.head, Bullet());
    EXPECT_EQ(game::GlobalScripts::totalEnemy, 1);
    // Twelve real seconds hold at least 3.6 s of game time even at scale 0.3. That is longer than
    // the 3 s completion delay, so a panel still hidden means completion was never started.
    for (int i = 0; i < 60 * 12; ++i) world.Tick(kFrame);
    EXPECT_FALSE(successPanel->activeSelf());
    EXPECT_TRUE(game::GlobalScripts::GameStarted);

    Hit(*b.head, Bullet());
    EXPECT_EQ(game::GlobalScripts::totalEnemy, 0);
    // Play ends in the same call as the last kill; only the success panel waits.
    EXPECT_FALSE(game::GlobalScripts::GameStarted);
    EXPECT_FALSE(world.Find("Player"));  // the screen controller ended play
    // Completion waits 3 s of game time, slowed by the kill's time scale.
    for (int i = 0; i < 60 * 12 && !successPanel->activeSelf(); ++i) world.Tick(kFrame);
    EXPECT_TRUE(successPanel->activeSelf());
}

TEST_F(DamageTest, ATargetsStartClearsTheDeathFlag) {
    // Set by hand as if an earlier target had just died; the frame inside the helper starts the
    // new target, which resets the flag.
    DamageManager::isDead = true;
    targets::Person p = Person("Late", 10, 0);
    EXPECT_FALSE(DamageManager::isDead);
    EXPECT_FALSE(p.health->killed);
}

} // namespace
