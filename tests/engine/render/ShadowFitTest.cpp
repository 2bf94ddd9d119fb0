// Where the sun's shadow map lies: round what the main camera sees, reaching back to the sun,
// the same size however the view turns, moving in whole map pixels; and when a frame has one.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/Projection.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ShadowFit.h"

using engine::CameraView;
using engine::Vec3;
using engine::Vec4;

namespace {

// The near and far planes stay at CameraView's defaults and go into the projection, so a test that
// later reads camera.nearPlane or camera.farPlane gets the planes the matrix was built with.
// Angles are in degrees.
CameraView View(const Vec3& position, const Vec3& euler, float fieldOfView) {
    CameraView camera;
    camera.position = position;
    camera.view = engine::projection::View(position, engine::math::Euler(euler));
    camera.projection = engine::projection::Perspective(fieldOfView, 16.0f / 9.0f, camera.nearPlane, camera.farPlane);
    return camera;
}

// Drops w without dividing by it, which is right only while the light's projection is orthographic
// and leaves w at 1.
Vec3 InLight(const engine::ShadowSettings& s, const Vec3& world) { return Vec3(s.lightViewProjection * Vec4(world, 1)); }

bool Inside(const Vec3& p) { return std::abs(p.x) <= 1.0001f && std::abs(p.y) <= 1.0001f && std::abs(p.z) <= 1.0001f; }

struct Case {
    const char* what;
    Vec3 euler;
    float fieldOfView;
    Vec3 light;
};

// Each light is the way the light travels, so y is negative and the sun lies against it. The last
// case has view and light both nearly along the world's vertical, where an up vector is easily
// degenerate.
const Case kCases[] = {
    {"from the post, high sun", {10, 30, 0}, 60, {0.3f, -0.8f, 0.5f}},
    {"scoped far down the street, low sun", {2, -70, 0}, 2.5f, {-0.9f, -0.25f, 0.2f}},
    {"looking straight down, sun overhead", {89, 0, 0}, 60, {0, -1, 0}},
};

} // namespace

TEST(ShadowFit, HoldsTheViewUpToTheDistanceAndWhatStandsBetweenItAndTheSun) {
    constexpr float kDistance = 150;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const CameraView camera = View({5, 30, -10}, c.euler, c.fieldOfView);
        const engine::ShadowSettings s = engine::FitShadow(camera, c.light, kDistance, 2048);
        ASSERT_TRUE(s.enabled);
        const Vec3 forward = engine::math::Euler(c.euler) * Vec3{0, 0, 1};
        // Takes clip-space corners back to the world; z = 1 below picks the far plane.
        const engine::Mat4 inverse = glm::inverse(camera.projection * camera.view);
        Vec3 sliceCentre{0};
        for (int i = 0; i < 8; ++i) {
            // The view's corners at the near plane and at the shadow distance.
            const Vec4 ray = inverse * Vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, 1, 1);
            const Vec3 far = Vec3(ray) / ray.w;
            // Bits 0 and 1 of i choose the side and bit 2 the depth. A view corner's edge is a
            // straight line from the camera, so going distance / farPlane of the way to the far
            // corner gives a point at exactly that depth along the view.
            const Vec3 corner = (i & 4) ? camera.position + (far - camera.position) * (kDistance / camera.farPlane)
                                        : camera.position + (far - camera.position) * (camera.nearPlane / camera.farPlane);
            EXPECT_TRUE(Inside(InLight(s, corner))) << i;
            sliceCentre += corner / 8.0f;
        }
        // A roof 300 m up the light's way still casts into the view; far past the distance is out.
        EXPECT_TRUE(Inside(InLight(s, sliceCentre - engine::math::Normalized(c.light) * 300.0f)));
        // 450 m straight ahead, against a shadow distance of 150: a box that simply covered
        // everything would pass the checks above and fail here.
        EXPECT_FALSE(Inside(InLight(s, camera.position + forward * (kDistance * 3))));
        EXPECT_GT(s.normalOffset, 0);
    }
}

TEST(ShadowFit, TurningTheViewKeepsTheMapsSizeAndMovingItShiftsTheMapByWholePixels) {
    const Vec3 light{0.3f, -0.8f, 0.5f};
    const engine::ShadowSettings a = engine::FitShadow(View({0, 20, 0}, {10, 0, 0}, 60), light, 150, 1024);
    const engine::ShadowSettings b = engine::FitShadow(View({0, 20, 0}, {25, 140, 0}, 60), light, 150, 1024);
    // The first column is where one metre along the world's x goes in the map. Both fits share the
    // light's direction, so its length differs only if the box was scaled differently.
    EXPECT_NEAR(glm::length(Vec3(a.lightViewProjection[0])), glm::length(Vec3(b.lightViewProjection[0])), 1e-6f)
        << "the same pixels a metre";
    // A fixed point of the world, seen in the maps of views a few centimetres apart: it lands on
    // the same map pixel offset, or one a whole number of pixels away, never part way.
    const Vec3 post{12, 0, 40};
    const engine::ShadowSettings base = engine::FitShadow(View({0, 20, 0}, {10, 30, 0}, 60), light, 150, 1024);
    for (float step : {0.013f, 0.05f, 0.21f, 0.9f}) {
        const engine::ShadowSettings moved = engine::FitShadow(View({step, 20, step * 0.5f}, {10, 30, 0}, 60), light, 150, 1024);
        for (int axis = 0; axis < 2; ++axis) {
            // The map spans 2 units over 1024 pixels, hence half the difference times 1024: a
            // shift of 0.0078125 is 4 pixels. Only x and y count, as depth has no pixels.
            const float pixels = (InLight(moved, post)[axis] - InLight(base, post)[axis]) * 0.5f * 1024;
            EXPECT_NEAR(pixels, std::round(pixels), 0.03f) << "step " << step << " axis " << axis;
        }
    }
}

TEST(ShadowFit, ASwayingViewKeepsItsBoxWhichStillHoldsTheViewAndAMoveGetsANewOne) {
    const Vec3 light{0.3f, -0.8f, 0.5f};
    constexpr float kDistance = 150;
    const engine::ShadowSettings kept = engine::FitShadow(View({0, 20, 0}, {10, 30, 0}, 60), light, kDistance, 1024);
    // Counts the sways that were really checked, since the loop skips those for which the box is
    // not kept.
    int held = 0;
    for (float sway : {0.01f, 0.05f, 0.1f, 0.2f, 0.3f}) {
        SCOPED_TRACE(sway);
        // One number drives both shift and tilt: 0.3 moves the camera 0.3 m along x and back along
        // z, and pitches it to 10.3 degrees.
        const CameraView moved = View({sway, 20, -sway}, {10.0f + sway, 30, 0}, 60);
        const engine::ShadowSettings fitted = engine::FitShadow(moved, light, kDistance, 1024);
        if (!engine::ShadowHolds(kept, fitted)) continue;
        ++held;
        // The kept box holds the moved view's slice, corner by corner.
        const engine::Mat4 inverse = glm::inverse(moved.projection * moved.view);
        for (int i = 0; i < 8; ++i) {
            const Vec4 ray = inverse * Vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, 1, 1);
            const Vec3 far = Vec3(ray) / ray.w;
            const float along = (i & 4) ? kDistance : moved.nearPlane;
            EXPECT_TRUE(Inside(InLight(kept, moved.position + (far - moved.position) * (along / moved.farPlane)))) << i;
        }
    }
    EXPECT_GE(held, 2) << "a sway of centimetres keeps the box";
    EXPECT_FALSE(engine::ShadowHolds(kept, engine::FitShadow(View({10, 20, 0}, {10, 30, 0}, 60), light, kDistance, 1024)));
    // Same view and light, but a map of 512 instead of 1024 pixels: the kept box may not be used
    // for a map of another size.
    EXPECT_FALSE(engine::ShadowHolds(kept, engine::FitShadow(View({0, 20, 0}, {10, 30, 0}, 60), light, kDistance, 512)));
}

TEST(ShadowFit, AFrameHasAShadowWhileItsLightCastsOneAndTheQualityDrawsIt) {
    test_support::InstalledWorld world;
    engine::FrameBuilder builder;
    engine::Camera& camera = world.CreateObject("Main", nullptr).AddComponent<engine::Camera>();
    camera.gameObject().SetTag("MainCamera");
    camera.cullingMask = 0b1011;
    // An untagged second camera with its mask left alone: the caster mask expected below has to
    // come from the tagged one.
    world.CreateObject("Gun", nullptr).AddComponent<engine::Camera>().depth = 1;
    engine::Light& sun = world.CreateObject("Sun", nullptr).AddComponent<engine::Light>();
    sun.shadowStrength = 0.6f;
    engine::QualitySettings& quality = engine::QualitySettings::Of(world);
    // Returns a copy of the shadow settings from a newly built frame, so each change to the world
    // shows only after another call.
    auto build = [&] {
        builder.Build(world, 640, 360);
        return builder.frame().shadow;
    };

    engine::ShadowSettings s = build();
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.strength, 0.6f);
    EXPECT_EQ(s.casterMask, 0b1011u) << "what the main camera draws casts";
    EXPECT_EQ(s.mapSize, quality.current().shadowMapSize);

    // Each switch from here on is put back before the next is tried, so every refusal has a single
    // cause.
    quality.SetShadows(false);
    EXPECT_FALSE(build().enabled) << "switched off in the settings";
    quality.SetShadows(true);
    quality.SetLevel(0);
    EXPECT_FALSE(build().enabled) << "the cheapest row draws none";
    quality.SetLevel(engine::QualitySettings::kDefaultLevel);
    sun.shadows = false;
    EXPECT_FALSE(build().enabled) << "a light that casts none";
    sun.shadows = true;
    sun.SetEnabled(false);
    EXPECT_FALSE(build().enabled) << "no light";
}
