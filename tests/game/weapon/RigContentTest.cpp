#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/InstalledWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/store/MemoryStore.h"
#include "game/GameContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "game/damage/DamageManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/camRAy.h"
#include "game/bullet/follow.h"
#include "game/weapon/CurveSlider.h"
#include "game/weapon/camoff.h"
#include "game/weapon/SmoothFollow.h"
#include "game/weapon/bulletDetector.h"
#include "game/weapon/bulletRayHit1.h"
#include "game/weapon/bulletRotate.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/TimeManager.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";


TEST(RigContent, AComponentWithoutARequiredReferenceIsReportedWithFileObjectAndField) {
    game::RegisterAllComponents();
    test_support::InstalledWorld world;
    const engine::Json scene = {{"objects", {{{"name", "Rifle"}, {"components", {{{"type", "Gun"}}}}}}}};
    const std::string error = engine::SceneLoader::Check(world, scene, "rig.json");
    EXPECT_NE(error.find("rig.json: /Rifle: Gun.crossHairOwnUse: required, but missing"), std::string::npos) << error;
}

struct GamePlayScene : ::testing::Test {
    engine::MemoryStore store;
    test_support::InstalledWorld world;

    GamePlayScene() {
        game::RegisterAllComponents();
        store.SetInt("Mode", 1);
        game::GlobalScripts::CurrLevelIndex = 1;
        const auto errors = game::LoadGameContent(world, kContent);
        for (const std::string& e : errors) ADD_FAILURE() << e;
        game::Services::Install(world, store, nullptr, nullptr);
        world.LoadSceneNow("Game_Play");
        for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60);
    }
    ~GamePlayScene() override { game::Services::Uninstall(); }
};

TEST_F(GamePlayScene, TheRigStepsTheTimeManagerAfterTheViewAndBeforeTheRifle) {
    game::FPSController* look = game::FPSController::instance.get();
    game::Gun* rifle = game::Gun::instance.get();
    auto* time = world.FindObjectOfType<game::TimeManager>();
    ASSERT_TRUE(look && rifle && time);
    EXPECT_LT(look->order(), time->order());
    EXPECT_LT(time->order(), rifle->order());
    EXPECT_EQ(rifle->gameObject().name(), "Rifle_0");  // the shop's gun 0, the only rifle shown
    EXPECT_EQ(world.FindObjectOfType<game::GunHanddle>()->Guns.size(), 1u);
    EXPECT_TRUE(world.FindObjectOfType<game::AS_ActionCamera>()->HaveAnotherTimeSytem);
    // The player stands on the post of level slot 1 of mode 1.
    const engine::Vec3 post = world.Find("Level_01/PlayerPost")->transform().position();
    EXPECT_NEAR(engine::math::Distance(world.Find("Player")->transform().position(), post), 0, 0.05);
}

TEST_F(GamePlayScene, TheAimRayRidesThePlayersViewAndPaintsTheRiflesAimDot) {
    auto* aim = world.FindObjectOfType<game::camRAy>();
    ASSERT_TRUE(aim);
    EXPECT_EQ(&aim->gameObject(), &game::FPSController::instance->FPSCamera->gameObject());
    EXPECT_EQ(aim->simpleAim.get(), game::Gun::instance->simpleAim.get());
    auto* animator = aim->simpleAim->gameObject().GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_FALSE(animator->enabled());  // the aim rests on the ground: no target
    EXPECT_EQ(aim->simpleAim->color, engine::Color::Red());
    EXPECT_FALSE(aim->showDistance->gameObject().activeSelf());
}

TEST_F(GamePlayScene, TheBulletCameraIsWiredThroughTheRigAndTheBulletTemplate) {
    auto* action = world.FindObjectOfType<game::AS_ActionCamera>();
    ASSERT_TRUE(action);
    std::vector<std::string> presets;
    for (const auto& preset : action->ActionPresets) presets.push_back(preset ? preset->gameObject().name() : "(none)");
    EXPECT_EQ(presets, (std::vector<std::string>{"BulletFollower", "AP_BulletFollowPreset", "AP_BulletFollowPreset1",
                                                 "AP_FastHit", "AP_HitSlowPreset", "AP_SlowHitPreset", "AP_Slowmotion"}));
    EXPECT_TRUE(action->RandomIndex);
    EXPECT_TRUE(dynamic_cast<game::follow*>(game::bulletDetector::instance->ActionPresets.get()));
    auto* chase = game::Gun::instance->followCam->gameObject().GetComponent<game::SmoothFollow>();
    ASSERT_TRUE(chase);
    EXPECT_FALSE(chase->enabled());
    // The scope shows its zoom on the curved gauge, driven by the rifle's zoom slider.
    engine::GameObject* gauge = world.FindIncludingInactive("ShootingControls/ScopeOverlay/ZoomGauge");
    ASSERT_TRUE(gauge);
    auto* curve = gauge->GetComponent<game::CurveSlider>();
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->source.get(), game::Gun::instance->mainSlider.get());

    // The level opens on its opening camera, which switches itself off.
    engine::GameObject* opening = world.FindIncludingInactive("Started_Camera");
    ASSERT_TRUE(opening);
    EXPECT_TRUE(opening->GetComponent<engine::Camera>() && opening->GetComponent<game::camoff>());

    // The approach detector steps before the main one, so near the target each step ends on the
    // close ray's deeper slow motion.
    engine::GameObject& shot = world.Instantiate(*game::Gun::instance->Bullets, {0, 100, 0}, engine::Quat{1, 0, 0, 0});
    auto* approach = shot.GetComponent<game::bulletRayHit1>();
    auto* stages = shot.GetComponent<game::bulletRayHit>();
    ASSERT_TRUE(approach && stages);
    EXPECT_LT(approach->order(), stages->order());
    EXPECT_TRUE(shot.transform().Find("Model")->gameObject().GetComponent<game::bulletRotate>());
    EXPECT_EQ(shot.transform().GetChild(0).gameObject().name(), "Spin");
    EXPECT_EQ(shot.transform().GetChild(1).gameObject().name(), "Flash");
}

TEST_F(GamePlayScene, NoDeadBodyPullsTheActionCameraIntoItself) {
    // At a kill the dead body takes the target's place at the point the bullet hit, which the
    // action camera watches from behind: the body must never count as a wall in the way.
    auto* action = world.FindObjectOfType<game::AS_ActionCamera>();
    ASSERT_TRUE(action);
    action->HaveAnotherTimeSytem = true;
    // Every dead body a target of the scene can leave (the levels' people and animals, placed or not).
    std::set<const engine::Template*> bodies;
    for (game::DamageManager* target : world.FindObjectsOfType<game::DamageManager>(true))
        for (const auto& body : target->deadbody)
            if (body) bodies.insert(body.get());
    ASSERT_FALSE(bodies.empty());
    int checked = 0;
    for (const engine::Template* recipe : bodies) {
        engine::GameObject& body = world.Instantiate(*recipe, {0, 300, 0}, engine::Quat{1, 0, 0, 0});
        const std::string name = body.name();
        if (auto* fall = body.GetComponent<engine::Animator>()) fall->SetEnabled(false);  // lies still for the check
        world.Tick(1.0 / 60);
        for (engine::Collider* collider : body.GetComponentsInChildren<engine::Collider>()) {
            SCOPED_TRACE(name + ": " + engine::PathOf(collider->gameObject()));
            ++checked;
            // Looking at a point just beyond the body part, from ten metres on the other side.
            const engine::Vec3 centre = collider->bounds().center();
            action->ActionBullet(2);
            action->Follow = false;
            action->LengthMult = 1;
            action->lookAtPosition = centre + engine::Vec3{0, 0, -0.5f};
            action->SetPosition(centre + engine::Vec3{0, 0, 10}, false);
            for (int i = 0; i < 5; ++i) world.Tick(1.0 / 60);  // a few physics steps
            EXPECT_FALSE(action->onWallCollision);
        }
        world.Destroy(body);
        world.Tick(1.0 / 60);
    }
    EXPECT_GT(checked, 10) << "the people's dead bodies lie on colliders";
}

TEST_F(GamePlayScene, BetweenShotsPlayRunsAtNormalSpeed) {
    game::GamePlay_UI_Handler::instance->OnObjectiveOk();
    for (int i = 0; i < 120; ++i) {
        world.Tick(1.0 / 60);
        ASSERT_FLOAT_EQ(world.time().timeScale(), 1) << i;
    }
    game::Gun::instance->Shoot();  // a plain shot; the kick lifts the view, the bullet flies on
    for (int i = 0; i < 600 && game::Gun::instance->bullet; ++i) world.Tick(1.0 / 60);
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(world.time().physicsStep(), 0.02f);
}

} // namespace

namespace {

TEST_F(GamePlayScene, TheMuzzleFlashLightsUpForTheShotAndGoesOutWithIt) {
    engine::GameObject* flash = world.Find("Player/FPSCamera/GunHolder/Rifle_0/Model/Body/Muzzle/Flash");
    ASSERT_TRUE(flash) << "the rifle in hand carries its flash at the muzzle";
    auto* light = flash->GetComponent<engine::Light>();
    auto* sparks = flash->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(light && sparks);
    EXPECT_EQ(light->kind, engine::Light::Kind::Point);
    // Each frame as the drawing step makes it (which also ages the sparks): the lamps it lights.
    engine::FrameBuilder builder;
    auto lamps = [&] {
        world.Tick(1.0 / 60);
        builder.Build(world, 640, 360);
        return builder.frame().pointLights.size();
    };
    EXPECT_EQ(lamps(), 0u) << "dark before any shot";
    sparks->Emit(6);  // what a plain shot does
    sparks->Stop();
    EXPECT_EQ(lamps(), 1u);
    EXPECT_TRUE(light->enabled());
    for (int i = 0; i < 30; ++i) lamps();
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(lamps(), 0u) << "out with the last spark";
}

} // namespace

namespace {

TEST_F(GamePlayScene, TheRifleIsDrawnOnceByTheGunViewWhichComesBackToTheEyeAfterTheScope) {
    game::GamePlay_UI_Handler::instance->OnObjectiveOk();
    auto* view = game::FPSController::instance->FPSCamera.get();
    auto* gunView = game::FPSController::instance->GunView.get();
    ASSERT_TRUE(view && gunView);
    // Every part of the rifles lies on a layer the gun view draws and the main view leaves out:
    // drawn by both, the two pictures part as soon as the gun view moves.
    std::size_t parts = 0;
    for (auto* renderer : world.Find("Player/FPSCamera/GunHolder")->GetComponentsInChildren<engine::Renderable>(true)) {
        const int layer = renderer->gameObject().layer();
        EXPECT_TRUE(gunView->cullingMask & (1 << layer)) << renderer->gameObject().name();
        EXPECT_FALSE(view->cullingMask & (1 << layer)) << renderer->gameObject().name();
        ++parts;
    }
    EXPECT_GT(parts, 10u);

    auto* holder = world.FindObjectOfType<game::GunHanddle>();
    holder->Zoom();  // the scope up, and down again
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60);
    ASSERT_TRUE(game::Gun::instance->Zooming);
    holder->Zoom();
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60);
    ASSERT_FALSE(game::Gun::instance->Zooming);
    EXPECT_TRUE(gunView->enabled());
    const engine::Vec3 rest = gunView->transform().localPosition();
    EXPECT_NEAR(engine::math::Distance(rest, engine::Vec3{0}), 0, 1e-4) << rest.x << " " << rest.y << " " << rest.z;
}

} // namespace
