// Camera fields and screen queries without any GL.
#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/FocusBlur.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using engine::Camera;
using engine::Vec3;
namespace math = engine::math;

namespace {
// Compares each component separately, so a failure shows which axis is off, and lets the test
// carry on.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// object and camera are references to things made in world, so world has to be declared first. The
// camera starts untagged and at the origin, looking along +Z.
struct CameraFixture : ::testing::Test {
    test_support::InstalledWorld world;
    engine::GameObject& object = world.CreateObject("FPSCamera");
    Camera& camera = object.AddComponent<Camera>();
};
} // namespace

TEST_F(CameraFixture, ScreenCentreAtDepthZeroIsTheCameraOnAHeadlessScreen) {
    object.transform().SetPosition({5, 1.5f, -3});
    object.transform().SetEulerAngles({0, 90, 0});
    EXPECT_EQ(camera.screenSize(), engine::Vec2(1280, 720));
    // The third value is the depth along the view axis in world units. Depth 0 gives the camera's
    // own position whatever the pixel, and depth 10 moves x from 5 to 15.
    ExpectNear(camera.ScreenToWorldPoint({640, 360, 0}), {5, 1.5f, -3});
    ExpectNear(camera.ScreenToWorldPoint({640, 360, 10}), {15, 1.5f, -3});  // facing +X
}

TEST_F(CameraFixture, FollowsTheWorldsScreenSizeAndFieldOfView) {
    // Screen points for the camera count y from the bottom, so y = 600 is the top edge of this
    // screen.
    world.screen().SetSize({800, 600});
    camera.fieldOfView = 90;
    EXPECT_FLOAT_EQ(camera.aspect(), 800.0f / 600.0f);
    // 90 degrees: the top edge at distance 2 is 2 above the axis.
    ExpectNear(camera.ScreenToWorldPoint({400, 600, 2}), {0, 2, 2});
    camera.fieldOfView = 30;  // a zoomed scope narrows the view
    const Vec3 top = camera.ScreenToWorldPoint({400, 600, 2});
    // Half of 30 degrees lies above the axis: 2 * tan(15°) is about 0.536, against 2 with the wide
    // view.
    EXPECT_NEAR(top.y, 2 * std::tan(15 * math::kDeg2Rad), 1e-4f);
    // The tolerance is wider because the result is in pixels: 300 pixels span 0.536 units here, so
    // a small world error grows about 560 times.
    ExpectNear(camera.WorldToScreenPoint(top), {400, 600, 2}, 1e-2f);
}

TEST_F(CameraFixture, ViewportRectLimitsItsScreenPoints) {
    camera.rect = {0.5f, 0, 0.5f, 1};  // right half of 1280 x 720
    const engine::PixelRect r = camera.pixelRect();
    EXPECT_EQ(r.x, 640);
    EXPECT_EQ(r.width, 640);
    // The middle of the right half is 640 + 640 / 2 = 960. Viewport coordinates run from 0 to 1
    // inside the camera's own rectangle, so its middle stays at 0.5.
    ExpectNear(camera.ScreenToWorldPoint({960, 360, 3}), {0, 0, 3});
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 3}), {0, 0, 3});
}

TEST_F(CameraFixture, ViewCarriesTheEffectsOnlyWhileTheyAreEnabled) {
    auto& blur = object.AddComponent<engine::FocusBlur>();
    auto& filter = object.AddComponent<engine::ColorFilter>();
    blur.focalDistance = 42;
    filter.tint = engine::Color::Green();
    blur.SetEnabled(false);
    filter.SetEnabled(false);
    engine::CameraView view = camera.View(1280, 720);
    EXPECT_FALSE(view.focusBlur.enabled);
    EXPECT_FALSE(view.colorFilter.enabled);

    blur.SetEnabled(true);
    filter.SetEnabled(true);
    // The view is asked for again because it carries the effects as they stood when View was
    // called.
    view = camera.View(1280, 720);
    EXPECT_TRUE(view.focusBlur.enabled);
    EXPECT_FLOAT_EQ(view.focusBlur.focalDistance, 42);
    EXPECT_TRUE(view.colorFilter.enabled);
    EXPECT_EQ(view.colorFilter.tint, engine::Color::Green());
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // An enabled camera without the tag does not count.
    EXPECT_EQ(Camera::Main(world), nullptr);
    engine::GameObject& other = world.CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    other.SetTag("MainCamera");
    // Tagged after the other one, yet this camera wins below, so the order of tagging does not
    // decide.
    object.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &second);
    // Deactivating the object rules its camera out just as disabling the component does.
    other.SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

// The host sets the screen once; the cameras' views and the interface's taps both follow it.
TEST_F(CameraFixture, AResizeReachesCamerasAndTheInterfaceThroughTheScreen) {
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& corner = world.CreateObject("Corner", &canvas.transform());
    auto& rect = corner.AddComponent<engine::RectTransform>();
    // Layout coordinates have y upwards, so (1, 0) is bottom right, while RaycastTarget takes y
    // downwards. The 100 x 100 image therefore covers x 1180 to 1280 and y 620 to 720 at first,
    // and x 620 to 720 and y 1180 to 1280 once the screen is turned.
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 0};  // the bottom-right corner
    rect.sizeDelta = {100, 100};
    engine::Image& image = corner.AddComponent<engine::Image>();
    EXPECT_EQ(ui.RaycastTarget({1270, 710}), &image);

    world.screen().SetSize({720, 1280});  // the phone turned upright
    EXPECT_EQ(world.screen().orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_FLOAT_EQ(camera.aspect(), 720.0f / 1280.0f);
    EXPECT_EQ(camera.pixelRect().width, 720);
    EXPECT_EQ(ui.RaycastTarget({1270, 710}), nullptr);  // off the new screen
    EXPECT_EQ(ui.RaycastTarget({715, 1275}), &image);   // the new bottom-right corner
}
