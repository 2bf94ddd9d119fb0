/*
 * Checks the projection helpers against values that can be worked out by hand, without drawing.
 * Screen points carry pixels in x and y, with y growing upward, and the distance along the view
 * axis in z. ScreenToWorld is pinned to known positions first, so the round trip through
 * WorldToScreen cannot pass merely because both share a mistake.
 */
#include <gtest/gtest.h>

#include "engine/render/Projection.h"

using engine::PixelRect;
using engine::Quat;
using engine::Vec3;
namespace math = engine::math;
namespace projection = engine::projection;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
const PixelRect kScreen{0, 0, 1280, 720};
} // namespace

TEST(Projection, ScreenCentreAtDepthZeroIsTheCameraPosition) {
    const Vec3 position{3, 2, -7};
    const Quat rotation = math::Euler(10, 35, 0);
    ExpectNear(projection::ScreenToWorld({640, 360, 0}, position, rotation, 60, kScreen), position);
    ExpectNear(projection::ScreenToWorld({640, 360, 10}, position, rotation, 60, kScreen), position + rotation * Vec3{0, 0, 10});
}

TEST(Projection, TopEdgeOfTheScreenIsHalfTheFieldOfViewUp) {
    // 90 degrees vertical: the top edge at distance d is d above the axis.
    ExpectNear(projection::ScreenToWorld({640, 720, 4}, {0, 0, 0}, {1, 0, 0, 0}, 90, kScreen), {0, 4, 4});
    // The horizontal reach is the vertical one times the aspect ratio: 4 * 1280 / 720, about 7.11.
    ExpectNear(projection::ScreenToWorld({1280, 360, 4}, {0, 0, 0}, {1, 0, 0, 0}, 90, kScreen), {4 * 1280.0f / 720.0f, 0, 4});
}

TEST(Projection, WorldToScreenUndoesScreenToWorld) {
    const struct {
        Vec3 screen;
        Vec3 position;
        Vec3 euler;
        float fov;
        PixelRect viewport;
    } cases[] = {
        {{100, 50, 3}, {0, 0, 0}, {0, 0, 0}, 60, kScreen},
        {{1200, 700, 250}, {10, -4, 2}, {30, 200, 5}, 40, kScreen},
        {{700, 300, 0.5f}, {0, 1, 0}, {-60, 90, 0}, 100, {640, 0, 640, 360}},
    };
    for (const auto& c : cases) {
        const Quat rotation = math::Euler(c.euler);
        const Vec3 world = projection::ScreenToWorld(c.screen, c.position, rotation, c.fov, c.viewport);
        // The tolerance is looser because float errors grow with pixel values near 1200 and a
        // depth of 250.
        ExpectNear(projection::WorldToScreen(world, c.position, rotation, c.fov, c.viewport), c.screen, 2e-2f);
    }
}

TEST(Projection, ViewportPixelsClipToTheScreen) {
    const PixelRect full = projection::ViewportPixels({0, 0, 1, 1}, 1280, 720);
    EXPECT_EQ(full.width, 1280);
    EXPECT_EQ(full.height, 720);
    // Half of 1280 gives x = 640. The requested full width would end at 1920, so only 640 pixels
    // remain; 0.25 and 0.5 of 720 give 180 and 360.
    const PixelRect right = projection::ViewportPixels({0.5f, 0.25f, 1, 0.5f}, 1280, 720);
    EXPECT_EQ(right.x, 640);
    EXPECT_EQ(right.y, 180);
    EXPECT_EQ(right.width, 640);
    EXPECT_EQ(right.height, 360);
}

TEST(Projection, ViewMatrixLooksAlongForward) {
    const Quat rotation = math::Euler(0, 90, 0);  // +Z turned toward +X
    const engine::Mat4 view = projection::View({1, 0, 0}, rotation);
    // The point is 6 - 1 = 5 ahead of the camera, and view space keeps forward as +Z, hence 5 and
    // not -5.
    const engine::Vec4 ahead = view * engine::Vec4{6, 0, 0, 1};
    ExpectNear(Vec3(ahead), {0, 0, 5});
}
