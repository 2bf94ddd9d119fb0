/*
 * Checks what a struck zone does, without flying a bullet: the tests build a target in an
 * installed world, let a frame pass so its components start, then call OnHit with a hand-made
 * RaycastHit. The effects are read back from the world: the health and dead body on the zone's
 * root, the sound object and decay effect at the hit point, the clips the null audio backend
 * recorded. The civilian tests add movers, an animator and the gameplay screen, because one hit
 * there also stops people walking and fails the level after a delay. CivilianDead is static and
 * outlives each world, so that fixture resets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Mover.h"
#include "engine/physics/RaycastHit.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/damage/AS_SoundOnHit.h"
#include "game/damage/Hit_Civilian.h"
#include "game/damage/Hit_Normal.h"
#include "game/services/Services.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/bullet/Targets.h"

namespace {

using targets::kFrame;

// Half the point is the name: the samples are silence, enough to give the clip a length without
// any asset on disk.
std::shared_ptr<engine::AudioClip> Sound(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(22050, 0);
    return clip;
}

// The world is declared before the bullet because members are built in that order and MakeBullet
// needs a living world.
struct HitZonesTest : ::testing::Test {
    test_support::InstalledWorld world;
    game::AS_Bullet& bullet = targets::MakeBullet(world, {0, 0, 0});

    // Damage distance is measured from pointShoot, so putting it at the origin makes a zone at (0,
    // 0, 40) exactly 40 units away.
    HitZonesTest() { bullet.pointShoot = {0, 0, 0}; }

    // Builds the zone as a child of the target's root. The collider goes on before the zone, and
    // Hit later fetches it from the same object. The caller must tick the world once before
    // hitting the zone, since links such as RootObject are looked at only after that frame.
    template <class Zone>
    Zone& MakeZone(engine::GameObject& root, const char* name, const engine::Vec3& position) {
        engine::GameObject& object = world.CreateObject(name, &root.transform());
        object.transform().SetPosition(position);
        object.AddComponent<engine::SphereCollider>();
        return object.AddComponent<Zone>();
    }
    // Calls OnHit directly, so no raycast or flight decides the outcome. The hit point is the
    // zone's own centre, which is why the tests can compare effect positions with the position
    // given to MakeZone.
    void Hit(game::AS_BulletHiter& zone) {
        engine::RaycastHit hit;
        hit.point = zone.transform().position();
        hit.collider = zone.gameObject().GetComponent<engine::Collider>();
        hit.transform = &zone.transform();
        zone.OnHit(hit, bullet);
    }
};

// One row of the damage table: damage is the hp that the zone must take away in full, and suffix
// is the index of the dead body that must then appear.
struct ZoneCase {
    const char* type;
    game::AS_BulletHiter& (*add)(engine::GameObject&);
    int damage;
    int suffix;
};

// Gives every zone type the same signature, so that a plain function pointer in ZoneCase can stand
// for the type to add.
template <class Zone>
game::AS_BulletHiter& Add(engine::GameObject& object) {
    return object.AddComponent<Zone>();
}

class DamageZones : public HitZonesTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(DamageZones, TurnTheBulletsDamageIntoTheTargetsDamageAndKindOfHit) {
    const ZoneCase& c = GetParam();
    engine::GameObject& root = world.CreateObject("Animal");
    auto& health = root.AddComponent<game::DamageManager>();
    // Three bodies with different names let the test tell which index of deadbody was chosen, not
    // just that the target died. The lambda keeps only a pointer to the name, which is fine
    // because string literals live as long as the program.
    for (const char* variant : {"Body0", "Body1", "Body2"})
        health.deadbody.push_back(engine::Template::FromBuilder(variant, [variant](engine::World& w) -> engine::GameObject& {
            return w.CreateObject(variant);
        }));
    health.hp = c.damage;  // exactly enough: the kind of hit picks the dead body
    engine::GameObject& zoneObject = world.CreateObject("Zone", &root.transform());
    zoneObject.transform().SetPosition({0, 0, 40});
    zoneObject.AddComponent<engine::SphereCollider>();
    game::AS_BulletHiter& zone = c.add(zoneObject);
    world.Tick(kFrame);
    Hit(zone);
    // For a body zone hp starts at 10 and must end at 0; a smaller damage would leave some hp and
    // no body to find.
    EXPECT_EQ(health.hp, 0);
    EXPECT_TRUE(world.Find(("Body" + std::to_string(c.suffix)).c_str())) << c.type;
    // The zone stands at (0, 0, 40) and pointShoot is the origin, hence 40.
    EXPECT_NEAR(health.distancedamage, 40, 1e-4);
}

// Head, brain and heart take 30 and leave Body2, while the body takes 10 and leaves Body0. Body1
// is expected by no row, but it must exist so that index 2 is valid.
INSTANTIATE_TEST_SUITE_P(Table, DamageZones,
                         ::testing::Values(ZoneCase{"Hit_Head", Add<game::Hit_Head>, 30, 2},
                                           ZoneCase{"Hit_Body", Add<game::Hit_Body>, 10, 0},
                                           ZoneCase{"Hit_Brain", Add<game::Hit_Brain>, 30, 2},
                                           ZoneCase{"Hit_Heart", Add<game::Hit_Heart>, 30, 2}));

TEST_F(HitZonesTest, AZeroMultiplierDoesNoDamageButStillSounds) {
    engine::GameObject& root = world.CreateObject("Target");
    auto& health = root.AddComponent<game::DamageManager>();
    auto& head = MakeZone<game::Hit_Head>(root, "Head", {0, 1, 10});
    // Set before the first frame and the hit. The health stays at its starting 100, yet the sound
    // branch must still run, so sound does not depend on damage done.
    head.DamageMult = 0;
    head.Sounds = {Sound("thud")};
    world.Tick(kFrame);
    Hit(head);
    EXPECT_EQ(health.hp, 100);
    engine::GameObject* sound = world.Find(game::AS_BulletHiter::kSoundObjectName);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(engine::math::Distance(sound->transform().position(), {0, 1, 10}), 0, 1e-5);
    ASSERT_TRUE(sound->GetComponent<game::AS_SoundOnHit>());
    // The zone's clip list has to be handed on to the sound object, which does the playing itself.
    EXPECT_EQ(sound->GetComponent<game::AS_SoundOnHit>()->Sounds.size(), 1u);
}

TEST_F(HitZonesTest, AZoneWithoutATargetHealthStillSoundsAndDecays) {
    engine::GameObject& root = world.CreateObject("Prop");
    auto& body = MakeZone<game::Hit_Body>(root, "Body", {0, 1, 10});
    // The template's builder makes a plain object; the zone is what places and turns it, so the
    // checks below measure the zone's work.
    body.DecayFX = engine::Template::FromBuilder("Decay", [](engine::World& w) -> engine::GameObject& {
        return w.CreateObject("Decay");
    });
    body.DecayDuration = 2;
    world.Tick(kFrame);
    EXPECT_EQ(body.RootObject.get(), &root);
    // No DamageManager sits on the root, so the link stays null and OnHit must go on to its
    // effects without it.
    EXPECT_FALSE(body.damageManage);
    Hit(body);
    EXPECT_TRUE(world.Find(game::AS_BulletHiter::kSoundObjectName));
    engine::GameObject* decay = world.Find("Decay");
    ASSERT_TRUE(decay);
    EXPECT_NEAR(engine::math::Distance(decay->transform().position(), {0, 1, 10}), 0, 1e-5);
    // The expected direction tips slightly downwards: (0, -0.2, 1) has length of about 1.02,
    // giving roughly (0, -0.196, 0.981). The dot product of two unit vectors is 1 only when they
    // point the same way.
    const engine::Vec3 expected = engine::math::Normalized(engine::Vec3{0, 0, 1} - engine::math::kUp * 0.2f);
    EXPECT_NEAR(glm::dot(decay->transform().forward(), expected), 1, 1e-5);
    // Counted at sixty frames a second: 122 frames pass the 2 s decay but not the 3 s of the sound
    // object, and the 60 frames further down bring the total to 182, just over 3 s.
    for (int i = 0; i < 2 * 60 + 2; ++i) world.Tick(kFrame);
    EXPECT_FALSE(world.Find("Decay"));  // after DecayDuration
    EXPECT_TRUE(world.Find(game::AS_BulletHiter::kSoundObjectName));  // the sound object stays 3 s
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    EXPECT_FALSE(world.Find(game::AS_BulletHiter::kSoundObjectName));
}

TEST_F(HitZonesTest, HitSoundsStartAtTheTimeScaleNotBelowHalfThenFollowIt) {
    engine::GameObject& root = world.CreateObject("Prop");
    auto& zone = MakeZone<game::Hit_Normal>(root, "Helmet", {0, 2, 5});
    zone.Sounds = {Sound("ping"), Sound("pong")};
    world.Tick(kFrame);
    // The scale must be lowered before the hit, because the starting pitch is the larger of 0.5
    // and the scale: 0.3 gives 0.5. Later frames copy the scale without that floor.
    world.time().SetTimeScale(0.3f);
    Hit(zone);
    engine::GameObject* sound = world.Find(game::AS_BulletHiter::kSoundObjectName);
    ASSERT_TRUE(sound);
    auto* source = sound->GetComponent<engine::AudioSource>();
    world.Tick(kFrame);  // the sound's first frame: one clip, played once at pitch 0.5
    auto& backend = dynamic_cast<engine::NullAudio&>(engine::AudioSystem::Of(world).backend());
    // The zone offers two clips, but one hit plays just one of them.
    ASSERT_EQ(backend.played().size(), 1u);
    EXPECT_FLOAT_EQ(backend.played()[0].params.pitch, 0.5f);
    EXPECT_FALSE(backend.played()[0].params.loop);
    EXPECT_FLOAT_EQ(source->pitch, 0.3f);  // then it follows the time scale
    world.time().SetTimeScale(0.6f);
    world.Tick(kFrame);
    EXPECT_FLOAT_EQ(source->pitch, 0.6f);
    // 360 frames are 6 s of real time and, at a scale of 0.6, 3.6 s of game time, so the 3 s
    // lifetime has run out.
    for (int i = 0; i < 6 * 60; ++i) world.Tick(kFrame);
    EXPECT_FALSE(world.Find(game::AS_BulletHiter::kSoundObjectName));  // removed after 3 s
}

TEST_F(HitZonesTest, AZoneWithoutSoundsMakesASilentSoundObject) {
    engine::GameObject& root = world.CreateObject("Prop");
    auto& zone = MakeZone<game::Hit_Normal>(root, "Helmet", {0, 2, 5});
    world.Tick(kFrame);
    Hit(zone);
    world.Tick(kFrame);
    EXPECT_TRUE(world.Find(game::AS_BulletHiter::kSoundObjectName));
    auto& backend = dynamic_cast<engine::NullAudio&>(engine::AudioSystem::Of(world).backend());
    EXPECT_TRUE(backend.played().empty());
}

// ---- Civilians ------------------------------------------------------------------------------------

/// Stand-ins for the movers a civilian carries; the zone knows them only as engine::Mover.
class Mover : public engine::Behaviour, public engine::Mover {
public:
    // Stopping is recorded in the enabled flag, so a test can see it through enabled() and can
    // undo it with SetEnabled(true).
    void StopMoving() override { SetEnabled(false); }
};
// Four separate types let GetComponent pick out each mover, so a zone that stopped only the first
// one it met would be noticed.
class NavAgent : public Mover {};
class WalkToGoal : public Mover {};
class Flee : public Mover {};
class Waypoints : public Mover {};

// Two complete civilians share the level: one is shot, and the other shows that the effect reaches
// people who were not hit. The failed panel and text are wired to the screen by hand.
struct CivilianTest : HitZonesTest {
    engine::MemoryStore store;
    engine::GameObject& screenObject = world.CreateObject("GameController");
    engine::Text& failedText = world.CreateObject("FailedText").AddComponent<engine::Text>();
    engine::GameObject& failedPanel = world.CreateObject("FailedPanel");
    game::GamePlay_UI_Handler* screen = nullptr;
    engine::GameObject& civilian = world.CreateObject("Civilian");
    engine::GameObject& other = world.CreateObject("OtherCivilian");
    engine::Animator* animator = nullptr;
    std::vector<std::string> log;

    CivilianTest() {
        // Collects the world's log lines so that tests can count the "no mover" message.
        world.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
        // The flag is static, so a civilian shot in an earlier test would otherwise still count as
        // dead here.
        game::Hit_Civilian::CivilianDead = false;
        game::Services::Install(world, store, nullptr, nullptr);
        screen = &screenObject.AddComponent<game::GamePlay_UI_Handler>();
        screen->failedText = &failedText;
        screen->failedPanel = &failedPanel;
        // Starts hidden, so an active panel later can only mean that the level failed.
        failedPanel.SetActive(false);
        for (engine::GameObject* person : {&civilian, &other}) {
            person->AddComponent<NavAgent>();
            person->AddComponent<WalkToGoal>();
            person->AddComponent<Flee>();
            person->AddComponent<Waypoints>();
        }
        civilian.SetActive(false);  // the animator takes its controller when it wakes
        animator = &civilian.AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->parameters.push_back({"Died", engine::AnimatorParameterType::Bool, {}});
        // Run starts as true and Died as false; after the hit both must have flipped, which shows
        // that the zone wrote to each.
        controller->parameters.push_back({"Run", engine::AnimatorParameterType::Bool, {1}});
        controller->states.push_back({"Walk", "Walk", 1});
        auto walk = std::make_shared<engine::AnimationClip>();
        walk->name = "Walk";
        animator->clips.push_back(walk);
        animator->controller = controller;
        civilian.SetActive(true);
        MakeZone<game::Hit_Civilian>(civilian, "CivilianBody", {0, 1, 20});
        MakeZone<game::Hit_Civilian>(other, "OtherBody", {3, 1, 20});
        // Starts the zones now. A civilian zone clears CivilianDead as it starts, so this has to
        // happen before a test shoots anyone.
        world.Tick(kFrame);
    }
    // The body of the destructor runs before the store and the world are destroyed, so the
    // services are removed while both still exist.
    ~CivilianTest() override { game::Services::Uninstall(); }
    game::Hit_Civilian& Zone() { return *civilian.GetComponentInChildren<game::Hit_Civilian>(); }
};

TEST_F(CivilianTest, AShotCivilianStopsFallsAndFailsTheLevelLater) {
    Hit(Zone());
    EXPECT_TRUE(game::Hit_Civilian::CivilianDead);
    // No frame has passed since the hit, so the shot civilian's movers were stopped inside OnHit.
    // The other civilian is checked only after a tick.
    EXPECT_FALSE(civilian.GetComponent<NavAgent>()->enabled());
    EXPECT_FALSE(civilian.GetComponent<WalkToGoal>()->enabled());
    EXPECT_FALSE(civilian.GetComponent<Flee>()->enabled());
    EXPECT_FALSE(civilian.GetComponent<Waypoints>()->enabled());
    EXPECT_TRUE(animator->GetBool("Died"));
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_TRUE(world.Find(game::AS_BulletHiter::kSoundObjectName));

    // Every civilian of the level stops walking, and stays stopped.
    world.Tick(kFrame);
    EXPECT_FALSE(other.GetComponent<NavAgent>()->enabled());
    EXPECT_FALSE(other.GetComponent<Flee>()->enabled());
    // Switching a mover back on shows that the stop is repeated on later frames and not done just
    // once.
    other.GetComponent<Waypoints>()->SetEnabled(true);
    world.Tick(kFrame);
    EXPECT_FALSE(other.GetComponent<Waypoints>()->enabled());
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("no mover") != std::string::npos; }), 0);

    // The clock is read two ticks after the hit, so the wait measured from here may be up to two
    // frames shorter than kFailDelay; the tolerance below allows for that. The 5 s limit ends the
    // loop if the failure never comes.
    const double hit = world.time().gameTime();
    while (!failedPanel.activeSelf() && world.time().gameTime() < hit + 5) world.Tick(kFrame);
    EXPECT_TRUE(failedPanel.activeSelf());
    EXPECT_NEAR(world.time().gameTime() - hit, game::Hit_Civilian::kFailDelay, 2 * kFrame);
    EXPECT_EQ(failedText.text, "You Killed the Civilian…!");
}

TEST_F(CivilianTest, ALevelThatAlreadyFailedKeepsItsReason) {
    Hit(Zone());
    screen->Level_Failed();  // time ran out before the civilian's failure came due
    ASSERT_TRUE(failedPanel.activeSelf());
    world.time().SetTimeScale(1);  // only to reach the civilian's delayed call quickly
    // Runs one second past the delay, so the civilian's pending failure has certainly come due and
    // had its chance to overwrite the text.
    const double hit = world.time().gameTime();
    while (world.time().gameTime() < hit + game::Hit_Civilian::kFailDelay + 1) world.Tick(kFrame);
    EXPECT_EQ(failedText.text, "");
}

TEST_F(CivilianTest, ACivilianWithoutMoversSaysSoOnceAndStillFailsTheLevel) {
    engine::GameObject& standing = world.CreateObject("StandingCivilian");
    auto& zone = MakeZone<game::Hit_Civilian>(standing, "StandingBody", {-3, 1, 20});
    world.Tick(kFrame);
    Hit(zone);
    // The second hit is there to show that the message is logged once per zone and not once per
    // shot.
    Hit(zone);
    EXPECT_EQ(std::count(log.begin(), log.end(), "/StandingCivilian: Hit_Civilian: no mover to stop"), 1) << log.size();
    while (!failedPanel.activeSelf() && world.time().gameTime() < 10) world.Tick(kFrame);
    EXPECT_TRUE(failedPanel.activeSelf());
}

// The flag is set by the first hit and must be false again once a zone created later has had its
// first frame.
TEST_F(CivilianTest, ANewCivilianZoneClearsTheFlag) {
    Hit(Zone());
    engine::GameObject& late = world.CreateObject("Late");
    MakeZone<game::Hit_Civilian>(late, "LateBody", {5, 1, 20});
    world.Tick(kFrame);
    EXPECT_FALSE(game::Hit_Civilian::CivilianDead);
}

} // namespace
