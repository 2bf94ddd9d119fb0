// What a world puts into its frame, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/FocusBlur.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderSettings.h"

using engine::Camera;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Vec3;

namespace {

// Fills a world with cameras, meshes, lights, lines and particles, builds a frame from it and
// checks what went in, without drawing a pixel. Most tests change the world, call Build() and read
// the frame, so a change shows after the next build and not before. The builder is shared by all
// builds of a test, which also checks that nothing from an earlier build is left over. One test
// instead lets a render system build its own frame during a world tick.
struct FrameFixture : ::testing::Test {
    test_support::InstalledWorld world;
    engine::FrameBuilder builder;

    // Hands out a reference to the builder's frame rather than a copy. Read what you need from one
    // build before you start the next.
    const engine::RenderFrame& Build() {
        builder.Build(world, 640, 360);
        return builder.frame();
    }
    // Puts the camera on a new object of its own, so the order of calls is also the scene order
    // that decides between equal depths.
    Camera& MakeCamera(const char* name, float depth) {
        Camera& c = world.CreateObject(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
};

} // namespace

TEST_F(FrameFixture, OnlyEnabledCamerasOnActiveObjectsDrawInDepthOrder) {
    Camera& gun = MakeCamera("Gun", 1);
    Camera& main = MakeCamera("Main", 0);
    Camera& follow = MakeCamera("Follow", 0);  // same depth as Main: scene order
    // Has the lowest depth, so it would head the list if disabled cameras were not left out.
    Camera& off = MakeCamera("Off", -5);
    off.SetEnabled(false);
    Camera& hidden = MakeCamera("Hidden", 2);
    hidden.gameObject().SetActive(false);

    Build();
    // Compares addresses, so it checks which cameras were taken and their order: depths 0, 0 and
    // 1, although Gun was created first.
    EXPECT_EQ(builder.cameras(), (std::vector<const Camera*>{&main, &follow, &gun}));
    ASSERT_EQ(builder.frame().cameras.size(), 3u);

    // One camera leaves and another joins, so the second build must make the list anew instead of
    // adding to the old one.
    main.SetEnabled(false);
    hidden.gameObject().SetActive(true);
    Build();
    EXPECT_EQ(builder.cameras(), (std::vector<const Camera*>{&follow, &gun, &hidden}));
}

// The frame finds the main camera among the cameras it collects: it must be Camera::Main's
// answer (the first object in scene order tagged "MainCamera" whose first camera draws).
TEST_F(FrameFixture, TheMainCameraIsCameraMainsAnswer) {
    MakeCamera("Menu", 0);  // untagged, first in the scene
    GameObject& decoy = world.CreateObject("Decoy");
    decoy.SetTag("MainCamera");
    Camera& decoyFirst = decoy.AddComponent<Camera>();
    decoyFirst.SetEnabled(false);
    decoy.AddComponent<Camera>();  // draws, but is not the object's first camera
    GameObject& rig = world.CreateObject("Rig");
    GameObject& eyeObject = world.CreateObject("Eye", &rig.transform());
    eyeObject.SetTag("MainCamera");
    Camera& eye = eyeObject.AddComponent<Camera>();
    // Depth -1 puts it at the head of the drawing order. Taking the first tagged camera from the
    // depth-sorted list would therefore give the wrong answer while Eye can draw.
    Camera& later = MakeCamera("Later", -1);  // drawn first, found after the others
    later.gameObject().SetTag("MainCamera");

    // One change to the world and the main camera expected after it. The changes pile up: each
    // step starts from the state the previous one left, so their order matters.
    struct Step {
        const char* what;
        std::function<void()> change;
        const Camera* main;
    };
    // Hiding Rig also takes out its child Eye, which leaves Later. Enabling decoyFirst then wins,
    // because Decoy comes before both in the scene. Untagging Decoy and showing Rig brings Eye
    // back, and disabling Eye and Later leaves no candidate, which gives null.
    const std::vector<Step> steps{
        {"a child camera in scene order", [] {}, &eye},
        {"its parent hidden", [&] { rig.SetActive(false); }, &later},
        {"an object's first camera drawing again", [&] { decoyFirst.SetEnabled(true); }, &decoyFirst},
        {"that object untagged, the parent shown", [&] { decoy.SetTag("Untagged"); rig.SetActive(true); }, &eye},
        {"no tagged camera drawing", [&] { eye.SetEnabled(false); later.SetEnabled(false); }, nullptr},
    };
    for (const Step& step : steps) {
        step.change();
        Build();
        EXPECT_EQ(builder.mainCamera(), step.main) << step.what;
        // Checks the builder against Camera::Main itself as well as the written answer, so the two
        // searches cannot drift apart unnoticed.
        EXPECT_EQ(builder.mainCamera(), Camera::Main(world)) << step.what;
    }
}

TEST_F(FrameFixture, CameraViewFollowsItsFields) {
    Camera& camera = MakeCamera("Main", 0);
    // Left half of the view at full height: 0.5 x 640 = 320 by 360 pixels.
    camera.rect = {0, 0, 0.5f, 1};
    // Clears bit 4 alone, so objects on layer 4 are masked out and the other layers stay in.
    camera.cullingMask = ~(1 << 4);
    camera.clearFlags = engine::ClearFlags::DepthOnly;
    camera.transform().SetPosition({1, 2, 3});
    const engine::CameraView& view = Build().cameras.at(0);
    EXPECT_EQ(view.viewport.width, 320);
    EXPECT_EQ(view.viewport.height, 360);
    EXPECT_EQ(view.cullingMask, ~(1u << 4));
    EXPECT_EQ(view.clear, engine::ClearFlags::DepthOnly);
    EXPECT_EQ(view.position, engine::Vec3(1, 2, 3));
    EXPECT_EQ(Build().width, 640);
}

TEST_F(FrameFixture, MeshesOfDisabledRenderersAndInactiveObjectsStayOut) {
    // The frame's mesh entry is compared by raw pointer with this material, so the shared pointer
    // here must outlive the builds.
    auto material = std::make_shared<engine::Material>();
    GameObject& level = world.CreateObject("Level");
    GameObject& box = world.CreateObject("Box", &level.transform());
    box.SetLayer(9);
    box.transform().SetPosition({0, 0, 5});
    MeshRenderer& renderer = box.AddComponent<MeshRenderer>();
    renderer.material = material;
    renderer.size = {2, 1, 1};
    GameObject& sphere = world.CreateObject("Sphere", &level.transform());
    sphere.AddComponent<MeshRenderer>().shape = engine::PrimitiveShape::Sphere;

    const engine::RenderFrame& frame = Build();
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_EQ(frame.meshes[0].material, material.get());
    EXPECT_EQ(frame.meshes[0].layer, 9);
    // The matrix is indexed by column, then row: [0][0] holds the x scale from size and [3][2] the
    // z position.
    EXPECT_EQ(frame.meshes[0].model[0][0], 2.0f) << "size scales the unit shape";
    EXPECT_EQ(frame.meshes[0].model[3][2], 5.0f);
    // Shared gives the same mesh object for the same shape, so comparing pointers is enough.
    EXPECT_EQ(frame.meshes[1].mesh, engine::procedural::Shared(engine::PrimitiveShape::Sphere).get());

    renderer.SetEnabled(false);
    EXPECT_EQ(Build().meshes.size(), 1u);
    // The box's renderer is already disabled, so this removes the sphere, which is itself active
    // but sits under an inactive parent.
    level.SetActive(false);
    EXPECT_TRUE(Build().meshes.empty());
}

TEST_F(FrameFixture, FirstEnabledLightLightsTheFrame) {
    EXPECT_FALSE(Build().light.enabled);
    engine::Light& sun = world.CreateObject("Sun").AddComponent<engine::Light>();
    // A light shines along its forward axis +Z. Turning that by 90 degrees about X points it to
    // -Y, hence the direction y of -1 below.
    sun.transform().SetEulerAngles({90, 0, 0});  // pointing straight down
    sun.intensity = 0.5f;
    engine::Light& second = world.CreateObject("Second").AddComponent<engine::Light>();
    // Brighter than the sun on purpose: the first enabled light wins, whatever its intensity, and
    // this one takes over once the sun is disabled.
    second.intensity = 2;
    const engine::RenderFrame& frame = Build();
    EXPECT_TRUE(frame.light.enabled);
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.5f);
    EXPECT_NEAR(frame.light.direction.y, -1, 1e-5f);
    sun.SetEnabled(false);
    EXPECT_FLOAT_EQ(Build().light.intensity, 2);
}

TEST_F(FrameFixture, PointLightsNeverTakeTheSunsPlaceAndTheFewNearestTheLineOfSightLight) {
    Camera& eye = MakeCamera("Eye", 0);
    eye.gameObject().SetTag("MainCamera");
    eye.transform().SetEulerAngles({0, 90, 0});  // looking along +X
    // Makes a point light of intensity 2. The short default range of 5 makes the distance from the
    // line of sight decide in most cases.
    auto lamp = [&](const char* name, Vec3 at, float range = 5) -> engine::Light& {
        engine::Light& l = world.CreateObject(name).AddComponent<engine::Light>();
        l.kind = engine::Light::Kind::Point;
        l.transform().SetPosition(at);
        l.range = range;
        l.intensity = 2;
        return l;
    };
    lamp("Behind", {-30, 0, 0});
    lamp("FarAhead", {120, 0, 3});
    lamp("Aside", {40, 0, 60});
    lamp("Near", {10, 2, 0});
    lamp("Wide", {60, 0, 30}, 28);  // far off the line, but its light reaches it
    lamp("Ahead", {50, 0, -4});
    // Exactly on the line of sight but 400 ahead. It is still left out, so being on the line is
    // not enough when nearer lamps fill the places.
    lamp("Beyond", {400, 0, 0});
    const engine::RenderFrame& frame = Build();
    EXPECT_FALSE(frame.light.enabled) << "no sun among them";
    ASSERT_EQ(frame.pointLights.size(), engine::kMaxPointLights);
    // Sorted by x because the test fixes which lamps are chosen, not their order. Wide lies 30 off
    // the line but reaches 28, so it comes within 2 of it and gets a place; Aside, 60 off with
    // range 5, does not.
    std::vector<float> xs;
    for (const engine::PointLight& p : frame.pointLights) xs.push_back(p.position.x);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{10, 50, 60, 120}));
    EXPECT_FLOAT_EQ(frame.pointLights[0].color.r, 2) << "colour times intensity";

    // Created after seven point lights and still becomes the frame's main light, so point lights
    // do not use up that place.
    engine::Light& sun = world.CreateObject("Sun").AddComponent<engine::Light>();
    sun.intensity = 0.7f;
    EXPECT_FLOAT_EQ(Build().light.intensity, 0.7f) << "a directional light after them is the sun";
}

TEST_F(FrameFixture, RenderSettingsGiveSkyFogAndAmbient) {
    auto sky = std::make_shared<engine::Material>();
    // The settings belong to the world, and changes to them show in the next build.
    engine::RenderSettings& settings = engine::RenderSettings::Of(world);
    settings.skybox = sky;
    settings.fog = true;
    settings.fogDensity = 0.03f;
    settings.ambientLight = engine::Color{0.1f, 0.2f, 0.3f, 1};
    const engine::RenderFrame& frame = Build();
    EXPECT_EQ(frame.sky, sky.get());
    EXPECT_TRUE(frame.fog.enabled);
    EXPECT_FLOAT_EQ(frame.fog.density, 0.03f);
    EXPECT_EQ(frame.ambient, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    settings.fog = false;  // the infrared view switches fog off
    EXPECT_FALSE(Build().fog.enabled);
}

TEST_F(FrameFixture, ASceneSetsItsRenderSettingsAndTheNextSceneStartsFromDefaults) {
    auto sky = std::make_shared<engine::Material>();
    // The function runs when the scene is loaded, not here. It captures sky by reference, so sky
    // must live at least until then.
    world.RegisterScene("Foggy", 0, [&](engine::World& w) {
        GameObject& object = w.CreateObject("Settings");
        object.SetActive(false);  // as a scene file does: fields first, then the component wakes
        auto& scene = object.AddComponent<engine::SceneRenderSettings>();
        scene.fog = true;
        scene.skybox = sky;
        object.SetActive(true);
    });
    world.RegisterScene("Plain", 1, [](engine::World& w) { w.CreateObject("Nothing"); });
    world.LoadSceneNow("Foggy");
    EXPECT_TRUE(Build().fog.enabled);
    EXPECT_EQ(Build().sky, sky.get());
    // This load is given a tick to take effect before the frame is built, unlike LoadSceneNow
    // above, which needs none.
    world.LoadScene("Plain");
    world.Tick(1.0 / 60);
    // Plain sets no render settings, so fog and sky from Foggy would still be here if they were
    // not reset with the scene.
    EXPECT_FALSE(Build().fog.enabled);
    EXPECT_EQ(Build().sky, nullptr);
}

TEST_F(FrameFixture, LineRendererInLocalSpaceFollowsItsObject) {
    GameObject& object = world.CreateObject("Laser");
    object.transform().SetPosition({0, 10, 0});
    auto& line = object.AddComponent<engine::LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 0, 4});
    line.SetPosition(7, {9, 9, 9});  // outside the list: ignored
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    // Points are in world space at first, so the object's height of 10 plays no part and the
    // second point stays at (0, 0, 4).
    const engine::RenderFrame& world1 = Build();
    ASSERT_EQ(world1.lines.size(), 1u);
    EXPECT_EQ(world1.linePoints[1].position, engine::Vec3(0, 0, 4));
    EXPECT_FLOAT_EQ(world1.linePoints[1].width, 0.6f);
    line.useWorldSpace = false;
    // In local space the object's position is added: (0, 10, 0) + (0, 0, 4) = (0, 10, 4).
    EXPECT_EQ(Build().linePoints[1].position, engine::Vec3(0, 10, 4));
    // Reading outside the list gives a zero vector, which also shows that the write to index 7 did
    // not grow the list.
    EXPECT_EQ(line.GetPosition(7), engine::Vec3(0));
}

TEST_F(FrameFixture, HeadlessRenderSystemBuildsTheFrameInTheDrawingStep) {
    auto& system = world.AddSystem<engine::RenderSystem>(world);
    MakeCamera("Main", 0);
    // The tick alone builds the frame; the fixture's builder is not used. That is why the width is
    // the system's 1280 and not 640.
    world.Tick(1.0 / 60);
    EXPECT_EQ(system.frame().cameras.size(), 1u);
    EXPECT_EQ(system.frame().width, 1280);
}

TEST_F(FrameFixture, QualityLevelScalesTheCamerasDropsEffectsAndThinsParticlesEvenly) {
    Camera& camera = MakeCamera("Main", 0);
    camera.gameObject().AddComponent<engine::FocusBlur>();
    camera.gameObject().AddComponent<engine::ColorFilter>();
    // Makes a system whose burst at time 0 is its only source of particles, so the batch size is
    // known exactly. The object stays inactive until the fields are set.
    auto burst = [this](const char* name, int count) {
        GameObject& object = world.CreateObject(name);
        object.SetActive(false);
        auto& particles = object.AddComponent<engine::ParticleSystem>();
        particles.emissionRate = 0;
        particles.bursts = {{0, count}};
        object.SetActive(true);
    };
    burst("Smoke", 300);
    burst("Sparks", 100);
    world.Tick(1.0 / 60);

    // No quality chosen: everything as the scene has it.
    const engine::RenderFrame& full = Build();
    EXPECT_EQ(full.renderScale, 1);
    EXPECT_TRUE(full.cameras[0].focusBlur.enabled);
    ASSERT_EQ(full.particleBatches.size(), 2u);
    EXPECT_EQ(full.particleBatches[0].count + full.particleBatches[1].count, 400u);

    engine::QualitySettings& quality = engine::QualitySettings::Of(world);
    EXPECT_EQ(quality.level(), engine::QualitySettings::kDefaultLevel);
    // No tick follows from here on, so the particles themselves stay the same and the differences
    // come from the quality level.
    quality.SetLevel(-3);  // clamped to the lowest row
    ASSERT_EQ(quality.level(), 0);
    const engine::QualityLevel& low = quality.current();
    const engine::RenderFrame& cheap = Build();
    EXPECT_EQ(cheap.renderScale, low.renderScale);
    EXPECT_LT(cheap.renderScale, 1);
    EXPECT_EQ(cheap.cameras[0].focusBlur.enabled, low.focusBlur);
    EXPECT_EQ(cheap.cameras[0].colorFilter.enabled, low.colorFilter);
    const std::uint32_t smoke = cheap.particleBatches[0].count, sparks = cheap.particleBatches[1].count;
    EXPECT_LE(smoke + sparks, static_cast<std::uint32_t>(low.particleBudget));
    // Rounding down may cost each of the two batches up to one particle, hence the 2.
    EXPECT_GE(smoke + sparks, static_cast<std::uint32_t>(low.particleBudget) - 2);
    // 300 to 100 must stay 3 to 1: a budget of 100, say, would give 75 and 25. One particle lost
    // from the sparks shifts the product by 3, which is the tolerance.
    EXPECT_NEAR(smoke, 3.0 * sparks, 3);  // the same share of each

    quality.SetLevel(99);
    EXPECT_EQ(quality.level(), static_cast<int>(engine::QualitySettings::Table().size()) - 1);
    // All 300 are back without a new burst: thinning affects what goes into the frame and leaves
    // the system's particles alone.
    EXPECT_EQ(Build().particleBatches[0].count, 300u);
}
