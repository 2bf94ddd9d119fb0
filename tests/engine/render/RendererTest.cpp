// Drawn pixels of hand-made frames: cameras, meshes, sky, fog, lines, particles, image effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <glm/gtc/matrix_transform.hpp>

#include "GlFixture.h"
#include "engine/render/gl/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ShadowFit.h"

using engine::Color;
using engine::Mat4;
using engine::Material;
using engine::MeshInstance;
using engine::PrimitiveShape;
using engine::Vec3;
using render_test::GlFixture;
using render_test::IsBlack;
using render_test::PixelAt;
using render_test::Rgb;

namespace {

Mat4 At(const Vec3& position, const Vec3& scale = Vec3{1}) {
    return glm::scale(glm::translate(Mat4(1), position), scale);
}

MeshInstance Box(const Material& material, const Vec3& position, const Vec3& scale = Vec3{1}, int layer = 0) {
    return {engine::procedural::Shared(PrimitiveShape::Box).get(), &material, At(position, scale), layer};
}

Material Solid(Color color) {
    Material m;
    m.color = color;
    return m;
}

} // namespace

class RendererTest : public GlFixture {
protected:
    int cx() const { return frame_.width / 2; }
    int cy() const { return frame_.height / 2; }
};

TEST_F(RendererTest, RedBoxInFrontOfTheCameraFillsTheCentreAndNothingWithoutACamera) {
    Material red = Solid(Color::Red());
    frame_.cameras.push_back(Camera());
    frame_.meshes.push_back(Box(red, {0, 0, 5}));

    Rgb centre = PixelAt(DrawAndCapture(), cx(), cy());
    EXPECT_GT(centre.r, 150) << centre;
    EXPECT_LT(centre.g, 20) << centre;
    EXPECT_LT(centre.b, 20) << centre;

    frame_.cameras.clear();
    EXPECT_TRUE(IsBlack(PixelAt(DrawAndCapture(), cx(), cy())));
}

TEST_F(RendererTest, MaterialTextureAndEmissionColourTheSurface) {
    auto texture = std::make_shared<engine::Texture>(1, 1);
    texture->Set(0, 0, Color{0, 1, 0, 1});
    Material textured = Solid(Color::White());
    textured.texture = texture;
    frame_.cameras.push_back(Camera());
    frame_.meshes.push_back(Box(textured, {0, 0, 5}));
    frame_.light.enabled = false;
    frame_.ambient = Color::White();
    Rgb pixel = PixelAt(DrawAndCapture(), cx(), cy());
    EXPECT_EQ(pixel.r, 0) << pixel;
    EXPECT_EQ(pixel.g, 255) << pixel;

    textured.emission = Color{0.5f, 0, 0, 1};  // glow adds on top of the lit colour
    pixel = PixelAt(DrawAndCapture(), cx(), cy());
    EXPECT_NEAR(pixel.r, 128, 2) << pixel;
    EXPECT_EQ(pixel.g, 255) << pixel;

    // A copied texture is a texture of its own on the GPU too.
    textured.emission = Color::Black();
    auto copy = std::make_shared<engine::Texture>(*texture);
    copy->Set(0, 0, Color{0, 0, 1, 1});
    Material other = textured;
    other.texture = copy;
    frame_.meshes[0].model = At({-1, 0, 5});
    frame_.meshes.push_back(Box(other, {1, 0, 5}));
    const engine::Texture both = DrawAndCapture();
    const int offset = frame_.width / 8;
    EXPECT_EQ(PixelAt(both, cx() - offset, cy()).g, 255);
    EXPECT_EQ(PixelAt(both, cx() + offset, cy()).b, 255);
    EXPECT_EQ(PixelAt(both, cx() + offset, cy()).g, 0);
}

TEST_F(RendererTest, AnEmissionTextureLetsTheGlowShowOnlyWhereItIsBright) {
    // A dark wall whose glow picture is bright on its left half only (a lit window beside a wall).
    auto glow = std::make_shared<engine::Texture>(8, 1);
    for (int x = 0; x < 8; ++x) glow->Set(x, 0, x < 4 ? Color::White() : Color::Black());
    Material wall = Solid(Color{0.1f, 0.1f, 0.1f, 1});
    wall.emission = Color{1, 0.8f, 0.4f, 1};
    wall.emissionTexture = glow;
    frame_.cameras.push_back(Camera());
    frame_.meshes.push_back(Box(wall, {0, 0, 3}, {4, 4, 0.1f}));
    frame_.light.enabled = false;
    frame_.ambient = Color::White();
    engine::Texture picture = DrawAndCapture();
    // The box's front face runs its texture from the camera's right to its left or the other
    // way; either way one side glows and the other keeps the wall's own colour.
    const Rgb left = PixelAt(picture, cx() - 45, cy()), right = PixelAt(picture, cx() + 45, cy());
    const Rgb& lit = left.r > right.r ? left : right;
    const Rgb& dark = left.r > right.r ? right : left;
    EXPECT_GT(lit.r, 240) << lit;
    EXPECT_NEAR(lit.b, std::lround(255 * (0.1f + 0.4f)), 3) << lit;
    EXPECT_NEAR(dark.r, 26, 3) << dark;

    wall.emissionTexture = nullptr;  // without one the glow covers the whole surface
    picture = DrawAndCapture();
    EXPECT_GT(PixelAt(picture, cx() - 45, cy()).r, 240);
    EXPECT_GT(PixelAt(picture, cx() + 45, cy()).r, 240);
}

TEST_F(RendererTest, APointLightBrightensWhatIsNearItAndNothingPastItsRange) {
    // A dark wall, a lamp 1 m in front of its left part.
    Material wall = Solid(Color::White());
    frame_.cameras.push_back(Camera());
    frame_.meshes.push_back(Box(wall, {0, 0, 6}, {12, 12, 0.2f}));
    frame_.light.enabled = false;
    frame_.ambient = Color{0.1f, 0.1f, 0.1f, 1};
    const int near = cx() - 20, far = cx() + 60;
    const Rgb before = PixelAt(DrawAndCapture(), near, cy());
    frame_.pointLights.push_back({{-1.3f, 0, 4.9f}, Color{1, 0.8f, 0.5f, 1}, 3});
    const engine::Texture picture = DrawAndCapture();
    const Rgb lit = PixelAt(picture, near, cy()), beyond = PixelAt(picture, far, cy());
    EXPECT_GT(lit.r, before.r + 100) << lit;
    EXPECT_GT(lit.r, lit.b) << "the lamp's colour";
    EXPECT_EQ(beyond.r, before.r) << "past its range the wall keeps the ambient light only";

    // Two boxes apart, each with a lamp of its own colour just in front: each is lit by its own
    // just as it is when that lamp is the only one.
    frame_.meshes = {Box(wall, {-1.5f, 0, 6}), Box(wall, {1.5f, 0, 6})};
    const engine::PointLight red{{-1.5f, 0, 5}, Color{1, 0, 0, 1}, 1.5f}, green{{1.5f, 0, 5}, Color{0, 1, 0, 1}, 1.5f};
    frame_.pointLights = {red, green};
    const engine::Texture pair = DrawAndCapture();
    const Rgb left = PixelAt(pair, cx() - 26, cy()), right = PixelAt(pair, cx() + 26, cy());
    EXPECT_GT(left.r, left.g + 60) << left;
    EXPECT_GT(right.g, right.r + 60) << right;
    frame_.pointLights = {green};
    const Rgb alone = PixelAt(DrawAndCapture(), cx() + 26, cy());
    EXPECT_NEAR(right.g, alone.g, 2) << right << alone;
}

TEST_F(RendererTest, OnlyTheOutsideOfASurfaceIsDrawn) {
    Material white = Solid(Color::White());
    const auto* plane = engine::procedural::Shared(PrimitiveShape::Plane).get();
    frame_.cameras.push_back(Camera());
    // The plane faces +Y; turned -90 degrees about X it faces the camera, +90 away from it.
    const Mat4 facing = glm::rotate(At({0, 0, 5}, Vec3{0.2f}), glm::radians(-90.0f), Vec3{1, 0, 0});
    frame_.meshes.push_back({plane, &white, facing, 0});
    EXPECT_GT(PixelAt(DrawAndCapture(), cx(), cy()).g, 100);

    frame_.meshes[0].model = glm::rotate(At({0, 0, 5}, Vec3{0.2f}), glm::radians(90.0f), Vec3{1, 0, 0});
    EXPECT_TRUE(IsBlack(PixelAt(DrawAndCapture(), cx(), cy())));
}

TEST_F(RendererTest, FogColoursFarSurfacesAndSparesNearOnes) {
    Material white = Solid(Color::Black());
    white.emission = Color::White();  // lighting out of the picture: the surface is pure white
    frame_.cameras.push_back(Camera());
    frame_.meshes.push_back(Box(white, {0, 0, 80}, Vec3{20}));          // far, fills the middle
    frame_.meshes.push_back(Box(white, {-1.2f, 0, 3}, Vec3{0.5f}));     // near, left of centre
    const Rgb farBefore = PixelAt(DrawAndCapture(), cx(), cy());
    const int nearX = static_cast<int>(
        engine::projection::WorldToScreen({-1.2f, 0, 2.75f}, {0, 0, 0}, {1, 0, 0, 0}, 60, frame_.cameras[0].viewport).x);
    const Rgb nearBefore = PixelAt(DrawAndCapture(), nearX, cy());
    ASSERT_GT(farBefore.b, 240) << farBefore;
    ASSERT_GT(nearBefore.r, 240) << nearBefore;

    frame_.fog = {true, Color{0, 0, 1, 1}, 0.025f};
    const engine::Texture fogged = DrawAndCapture();
    const Rgb farAfter = PixelAt(fogged, cx(), cy());
    const Rgb nearAfter = PixelAt(fogged, nearX, cy());
    EXPECT_LT(farAfter.r, 20) << farAfter;  // exp(-(0.025 x 70)^2), about 5%, of white is left
    EXPECT_GT(farAfter.b, 240) << farAfter;
    EXPECT_GT(nearAfter.r, 235) << nearAfter;
}

TEST_F(RendererTest, SkyMaterialColoursTheBackground) {
    Material sky = Solid(Color{0.2f, 0.4f, 0.8f, 1});
    engine::CameraView camera = Camera();
    camera.clear = engine::ClearFlags::Sky;
    frame_.cameras.push_back(camera);
    frame_.sky = &sky;
    Rgb pixel = PixelAt(DrawAndCapture(), 5, 5);
    EXPECT_NEAR(pixel.r, 51, 2);
    EXPECT_NEAR(pixel.g, 102, 2);
    EXPECT_NEAR(pixel.b, 204, 2);

    sky.color = Color{0.9f, 0.5f, 0.1f, 1};
    pixel = PixelAt(DrawAndCapture(), 5, 5);
    EXPECT_NEAR(pixel.r, 230, 2);
    EXPECT_NEAR(pixel.b, 26, 2);
}

namespace {

/// The sky's colour seen through pixel (x, y) (row 0 at the top): the panorama's filtered,
/// wrapped texel at the view direction's longitude and elevation, times the material's colour.
Rgb SkyReference(const engine::CameraView& camera, const Material& sky, int width, int height, int x, int y) {
    const engine::Texture& picture = *sky.texture;
    const float ndcX = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1;
    const float ndcY = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2;
    const engine::Vec4 far = glm::inverse(camera.projection * camera.view) * engine::Vec4{ndcX, ndcY, 1, 1};
    const Vec3 dir = glm::normalize(Vec3(far) / far.w - camera.position);
    const float u = std::atan2(dir.x, dir.z) / (2 * engine::math::kPi) + 0.5f;
    const float v = 0.5f - std::asin(dir.y) / engine::math::kPi;
    const auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
    const float fx = u * static_cast<float>(picture.width()) - 0.5f;
    const float fy = v * static_cast<float>(picture.height()) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    float rgb[3] = {0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const float w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            const Color c = picture.At(wrap(x0 + dx, picture.width()), wrap(y0 + dy, picture.height()));
            rgb[0] += c.r * w;
            rgb[1] += c.g * w;
            rgb[2] += c.b * w;
        }
    const auto byte = [](float f) { return static_cast<int>(f * 255 + 0.5f); };
    return {byte(rgb[0] * sky.color.r), byte(rgb[1] * sky.color.g), byte(rgb[2] * sky.color.b)};
}

} // namespace

TEST_F(RendererTest, SkyPictureMatchesTheLookUpByDirectionBehindTheScene) {
    // Rows of sharp steps (the seam between bottom and top included), drawn with colour; one
    // picture alike across (a vertical gradient) and one that changes along its columns too.
    const auto picture = [](bool acrossToo) {
        auto texture = std::make_shared<engine::Texture>(8, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 8; ++x)
                texture->Set(x, y, {(y * 37 % 32) / 31.0f, y < 16 ? 0.9f : 0.2f, acrossToo ? x / 7.0f : 0.5f, 1});
        return texture;
    };
    struct Case {
        const char* what;
        bool acrossToo;
        Vec3 euler;
    };
    for (const Case& c : {Case{"gradient, looking up", false, {-50, 20, 0}}, Case{"gradient, looking down", false, {60, -70, 0}},
                          Case{"gradient, rolled", false, {-10, 200, 30}}, Case{"panorama", true, {-20, 100, 0}}}) {
        SCOPED_TRACE(c.what);
        Material sky = Solid(Color{0.9f, 0.8f, 1, 1});
        sky.texture = picture(c.acrossToo);
        engine::CameraView camera = Camera({3, 1, -2}, engine::math::Euler(c.euler), 70);
        camera.clear = engine::ClearFlags::Sky;
        frame_.cameras = {camera};
        frame_.sky = &sky;
        frame_.meshes.clear();
        const engine::Texture image = DrawAndCapture();
        int worst = 0, over = 0;
        for (int y = 0; y < frame_.height; ++y)
            for (int x = 0; x < frame_.width; ++x) {
                const Rgb want = SkyReference(camera, sky, frame_.width, frame_.height, x, y);
                const Rgb got = PixelAt(image, x, y);
                const int d = std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)});
                worst = std::max(worst, d);
                over += d > 3 ? 1 : 0;
            }
        // Across the panorama's seam (behind the camera's back) the GPU's longitude jumps.
        EXPECT_LE(over, c.acrossToo ? frame_.width * frame_.height / 500 : 0) << "worst " << worst;
    }

    // Meshes keep their pixels; see-through ones blend over the sky.
    Material sky = Solid(Color{0.2f, 0.4f, 0.8f, 1});
    Material red = Solid(Color::Red());
    Material glass = Solid(Color{1, 1, 1, 0.5f});
    glass.emission = Color::White();
    ASSERT_TRUE(glass.transparent());
    engine::CameraView camera = Camera();
    camera.clear = engine::ClearFlags::Sky;
    frame_.cameras = {camera};
    frame_.sky = &sky;
    frame_.meshes = {Box(red, {0, 0, 5}), Box(glass, {-1.5f, 0, 4}, Vec3{0.5f})};
    const engine::Texture image = DrawAndCapture();
    const Rgb box = PixelAt(image, cx(), cy());
    EXPECT_GT(box.r, 150) << box;
    EXPECT_LT(box.b, 20) << box;
    const int glassX = static_cast<int>(
        engine::projection::WorldToScreen({-1.5f, 0, 3.75f}, {0, 0, 0}, {1, 0, 0, 0}, 60, camera.viewport).x);
    const Rgb blended = PixelAt(image, glassX, cy());
    EXPECT_NEAR(blended.r, (51 + 255) / 2, 12) << blended;
    EXPECT_NEAR(blended.b, (204 + 255) / 2, 12) << blended;
    EXPECT_NEAR(PixelAt(image, 3, 3).b, 204, 2);
}

TEST_F(RendererTest, CameraSkipsLayersOutsideItsMask) {
    Material red = Solid(Color::Red());
    engine::CameraView camera = Camera();
    camera.cullingMask = ~(1u << 3);
    frame_.cameras.push_back(camera);
    frame_.meshes.push_back(Box(red, {0, 0, 5}, Vec3{1}, 3));
    EXPECT_TRUE(IsBlack(PixelAt(DrawAndCapture(), cx(), cy())));

    frame_.meshes[0].layer = 4;
    EXPECT_GT(PixelAt(DrawAndCapture(), cx(), cy()).r, 150);
}

TEST_F(RendererTest, LaterCameraDrawsOnTopAndClearingWipesEarlierOnes) {
    Material red = Solid(Color::Red());
    Material green = Solid(Color::Green());
    engine::CameraView world = Camera();
    world.cullingMask = 1u << 0;
    engine::CameraView gun = Camera();
    gun.cullingMask = 1u << 1;
    gun.clear = engine::ClearFlags::DepthOnly;
    frame_.meshes.push_back(Box(red, {0, 0, 5}, Vec3{10, 10, 1}, 0));
    frame_.meshes.push_back(Box(green, {0, 0, 8}, Vec3{0.5f}, 1));  // behind the red wall, other layer

    frame_.cameras = {world, gun};
    engine::Texture image = DrawAndCapture();
    EXPECT_GT(PixelAt(image, cx(), cy()).g, 100) << "the upper camera's depth starts fresh";
    EXPECT_GT(PixelAt(image, 10, 10).r, 150);

    gun.clear = engine::ClearFlags::SolidColor;
    frame_.cameras = {world, gun};
    EXPECT_TRUE(IsBlack(PixelAt(DrawAndCapture(), 10, 10)));
}

TEST_F(RendererTest, CamerasClearAndDrawOnlyInsideTheSceneWindow) {
    Material red = Solid(Color::Red());
    red.emission = Color::Red();
    Material green = Solid(Color::Green());
    green.emission = Color::Green();
    frame_.cameras.push_back(Camera());
    frame_.meshes.push_back(Box(red, {0, 0, 3}, Vec3{20, 20, 1}));
    ASSERT_GT(PixelAt(DrawAndCapture(), 5, 5).r, 200);

    // What lies outside the window is the overlay's to cover: the last picture stays there.
    frame_.sceneWindow = {frame_.width / 4, frame_.height / 4, frame_.width / 2, frame_.height / 2};
    frame_.meshes[0].material = &green;
    const engine::Texture image = DrawAndCapture();
    EXPECT_GT(PixelAt(image, cx(), cy()).g, 200);
    EXPECT_GT(PixelAt(image, frame_.width / 4 + 1, frame_.height / 4 + 1).g, 200) << "the window's own edge";
    EXPECT_GT(PixelAt(image, 5, 5).r, 200) << PixelAt(image, 5, 5);
    EXPECT_LT(PixelAt(image, 5, 5).g, 50) << PixelAt(image, 5, 5);
}

TEST_F(RendererTest, ViewportRectLimitsTheCamera) {
    Material red = Solid(Color::Red());
    engine::CameraView camera = Camera();
    camera.viewport = {0, 0, frame_.width / 2, frame_.height};
    frame_.cameras.push_back(camera);
    frame_.meshes.push_back(Box(red, {0, 0, 3}, Vec3{20, 20, 1}));
    engine::Texture image = DrawAndCapture();
    EXPECT_GT(PixelAt(image, frame_.width / 4, cy()).r, 150);
    EXPECT_TRUE(IsBlack(PixelAt(image, frame_.width * 3 / 4, cy())));
}

TEST_F(RendererTest, EachCameraDrawsTexturedAndPlainMaterialsWithItsOwnViewAndFilter) {
    // Textured and untextured surfaces, filtered and unfiltered cameras, use different programs;
    // each camera's pass must give all of them its own view and filter, in any drawing order.
    auto picture = std::make_shared<engine::Texture>(1, 1);
    picture->Set(0, 0, Color::Green());
    Material green = Solid(Color::White());
    green.texture = picture;
    Material red = Solid(Color::Red());
    Material blue = Solid(Color{0, 0, 1, 1});
    frame_.light.enabled = false;
    frame_.ambient = Color::White();
    // Left camera at the origin: red (nearest) with green above it. Right camera, 50 to the side:
    // green (nearest) with blue above it, and then through a filter that halves blue.
    frame_.meshes = {Box(red, {0, 0, 5}), Box(green, {0, 1.2f, 5}), Box(green, {50, 0, 5}), Box(blue, {50, 1.2f, 5})};
    engine::CameraView left = Camera();
    left.viewport = {0, 0, frame_.width / 2, frame_.height};
    engine::CameraView right = Camera({50, 0, 0});
    right.viewport = {frame_.width / 2, 0, frame_.width / 2, frame_.height};
    const int above = frame_.height * 1 / 5;  // the upper box's rows, 1.2 up at 5 away
    for (bool filtered : {false, true}) {
        right.colorFilter.enabled = filtered;
        right.colorFilter.tint = Color{1, 1, 0.5f, 1};
        frame_.cameras = {left, right};
        for (int round = 0; round < 2; ++round) {  // the second frame starts with every program used
            SCOPED_TRACE(testing::Message() << "filtered " << filtered << ", frame " << round);
            const engine::Texture image = DrawAndCapture();
            const Rgb leftCentre = PixelAt(image, frame_.width / 4, cy());
            const Rgb leftAbove = PixelAt(image, frame_.width / 4, cy() - above);
            const Rgb rightCentre = PixelAt(image, frame_.width * 3 / 4, cy());
            const Rgb rightAbove = PixelAt(image, frame_.width * 3 / 4, cy() - above);
            EXPECT_TRUE(leftCentre.r > 250 && leftCentre.g < 5 && leftCentre.b < 5) << leftCentre;
            EXPECT_TRUE(leftAbove.g > 250 && leftAbove.r < 5 && leftAbove.b < 5) << leftAbove;
            EXPECT_TRUE(rightCentre.g > 250 && rightCentre.r < 5 && rightCentre.b < 5) << rightCentre;
            EXPECT_TRUE(std::abs(rightAbove.b - (filtered ? 128 : 255)) <= 2 && rightAbove.r < 5 && rightAbove.g < 5)
                << rightAbove;
            EXPECT_TRUE(IsBlack(PixelAt(image, frame_.width / 4, frame_.height - 5)));
        }
    }
}

TEST_F(RendererTest, ColourFilterTintsTheCamerasPicture) {
    Material white = Solid(Color::White());
    white.emission = Color::White();
    engine::CameraView camera = Camera();
    frame_.cameras.push_back(camera);
    frame_.meshes.push_back(Box(white, {0, 0, 3}, Vec3{20, 20, 1}));
    const Rgb plain = PixelAt(DrawAndCapture(), cx(), cy());
    ASSERT_GT(plain.r, 240);

    frame_.cameras[0].colorFilter.enabled = true;
    frame_.cameras[0].colorFilter.tint = Color{0.2f, 1.0f, 0.4f, 1};
    const Rgb tinted = PixelAt(DrawAndCapture(), cx(), cy());
    EXPECT_NEAR(tinted.r, 51, 3) << tinted;
    EXPECT_GT(tinted.g, 245) << tinted;
    EXPECT_NEAR(tinted.b, 102, 3) << tinted;

    frame_.cameras[0].colorFilter.saturation = 0;  // grey: every channel the same
    const Rgb grey = PixelAt(DrawAndCapture(), cx(), cy());
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);
}

TEST_F(RendererTest, ColourFilterGivesThePixelsOfTheFilteredPicture) {
    // A camera that clears filters as it draws; one that draws over an earlier camera filters its
    // whole viewport afterwards. Either way each pixel is the filter of the unfiltered one.
    Material sky = Solid(Color{0.5f, 0.7f, 1, 1});
    Material red = Solid(Color{0.9f, 0.2f, 0.1f, 1});
    Material bright = Solid(Color::White());
    bright.emission = Color::White();  // brighter than white before the picture holds it
    Material glass = Solid(Color{0.2f, 0.9f, 0.3f, 0.5f});
    frame_.sky = &sky;
    frame_.meshes = {Box(red, {-0.8f, 0, 5}), Box(bright, {0.9f, 0.3f, 4}, Vec3{0.7f}), Box(glass, {0, -0.5f, 3}, Vec3{0.6f})};
    frame_.particles = {{{0.5f, -1, 5}, 0.8f, Color{1, 1, 0, 1}}};
    frame_.particleBatches = {{&bright, 0, 1, 0}};
    engine::ColorFilterSettings filter{true, Color{0.62f, 0.78f, 0.95f, 1}, 0.15f, 1.25f, 0.8f};
    for (engine::ClearFlags clear : {engine::ClearFlags::Sky, engine::ClearFlags::SolidColor, engine::ClearFlags::DepthOnly}) {
        SCOPED_TRACE(static_cast<int>(clear));
        engine::CameraView first = Camera();
        first.clear = clear == engine::ClearFlags::DepthOnly ? engine::ClearFlags::Sky : clear;
        first.background = Color{0.3f, 0.1f, 0.6f, 1};
        engine::CameraView second = Camera();
        second.clear = engine::ClearFlags::DepthOnly;
        second.cullingMask = 0;  // draws nothing of its own
        frame_.cameras = clear == engine::ClearFlags::DepthOnly ? std::vector{first, second} : std::vector{first};
        const engine::Texture plain = DrawAndCapture();
        frame_.cameras.back().colorFilter = filter;
        const engine::Texture filtered = DrawAndCapture();
        int worst = 0;
        for (int y = 0; y < frame_.height; ++y)
            for (int x = 0; x < frame_.width; ++x) {
                const Color want = engine::Filtered(filter, plain.At(x, y));
                const Color got = filtered.At(x, y);
                const float d = std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)});
                worst = std::max(worst, static_cast<int>(d * 255 + 0.5f));
            }
        EXPECT_LE(worst, 3);
    }
}

TEST_F(RendererTest, EffectsStayInsideTheirCamerasViewport) {
    Material white = Solid(Color::Black());
    white.emission = Color::White();
    engine::CameraView left = Camera();
    left.viewport = {0, 0, frame_.width / 2, frame_.height};
    left.colorFilter = {true, Color{1, 0, 0, 1}, 1, 1, 1};
    engine::CameraView right = Camera();
    right.viewport = {frame_.width / 2, 0, frame_.width - frame_.width / 2, frame_.height};
    frame_.cameras = {left, right};
    frame_.meshes.push_back(Box(white, {0, 0, 3}, Vec3{20, 20, 1}));
    const engine::Texture image = DrawAndCapture();
    const Rgb tinted = PixelAt(image, frame_.width / 4, cy());
    const Rgb plain = PixelAt(image, frame_.width * 3 / 4, cy());
    EXPECT_EQ(tinted.r, 255);
    EXPECT_EQ(tinted.g, 0) << tinted;
    EXPECT_EQ(plain.g, 255) << plain;
}

TEST_F(RendererTest, RenderScaleDrawsTheCamerasSmallerAndStretchesThemToTheWindow) {
    const int half = frame_.width / 2;
    engine::CameraView left = Camera();
    left.viewport = {0, 0, half, frame_.height};
    left.background = Color::Red();
    engine::CameraView right = Camera();
    right.viewport = {half, 0, frame_.width - half, frame_.height};
    right.background = Color::White();
    right.colorFilter = {true, Color{0, 1, 0, 1}, 1, 1, 1};
    frame_.cameras = {left, right};

    const engine::Texture sharp = DrawAndCapture();
    EXPECT_EQ(PixelAt(sharp, half - 1, cy()).g, 0) << PixelAt(sharp, half - 1, cy());
    EXPECT_EQ(PixelAt(sharp, half, cy()).r, 0) << PixelAt(sharp, half, cy());

    frame_.renderScale = 0.5f;
    const engine::Texture coarse = DrawAndCapture();
    const Rgb red = PixelAt(coarse, frame_.width / 4, cy());
    const Rgb green = PixelAt(coarse, frame_.width * 3 / 4, cy());
    EXPECT_GT(red.r, 250) << red;
    EXPECT_LT(red.g, 5) << red;
    EXPECT_GT(green.g, 250) << green;  // the filter ran inside the smaller viewport
    EXPECT_LT(green.r, 5) << green;
    // Stretched from half the pixels: the last pixel before the seam mixes both sides.
    const Rgb seam = PixelAt(coarse, half - 1, cy());
    EXPECT_GT(seam.r, 20) << seam;
    EXPECT_GT(seam.g, 20) << seam;
}

TEST_F(RendererTest, FocusBlurMixesAnEdgeAwayFromFocusOnly) {
    Material red = Solid(Color::Red());
    Material green = Solid(Color::Green());
    red.emission = Color::Red();
    green.emission = Color::Green();
    engine::CameraView camera = Camera();
    camera.focusBlur = {true, 5, 2, 8};
    frame_.cameras.push_back(camera);
    // Red left of the centre column, green right of it, touching, 4.5 in front of the camera.
    frame_.meshes.push_back(Box(red, {-1, 0, 5}, Vec3{2, 4, 1}));
    frame_.meshes.push_back(Box(green, {1, 0, 5}, Vec3{2, 4, 1}));

    const Rgb sharp = PixelAt(DrawAndCapture(), cx() - 3, cy());
    EXPECT_LT(sharp.g, 10) << "in focus: no green leaks left of the edge " << sharp;

    frame_.cameras[0].focusBlur.focalDistance = 60;
    const Rgb blurred = PixelAt(DrawAndCapture(), cx() - 3, cy());
    EXPECT_GT(blurred.g, 30) << "out of focus: green spreads over the edge " << blurred;
    EXPECT_GT(blurred.r, 60) << blurred;
}

TEST_F(RendererTest, FocusBlurSpreadsAnEdgeByItsRadiusWithoutMovingIt) {
    // Red and green touching, across and then along the view, all far from focus: the blurred
    // edge stays where it was and widens as a Gaussian of half the radius. The blur works at a
    // quarter of the size, so the edge is moved across a quarter-size pixel in steps and the
    // widths are taken together.
    Material red = Solid(Color::Red());
    Material green = Solid(Color::Green());
    red.emission = Color::Red();
    green.emission = Color::Green();
    frame_.light.enabled = false;
    frame_.cameras.push_back(Camera());
    // The game's radius (a blur small enough for one pass at quarter size) and a larger one.
    for (const auto& [radius, across] : {std::pair{6.0f, true}, std::pair{6.0f, false}, std::pair{8.0f, true}, std::pair{8.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius << (across ? ", red left, green right" : ", red above, green below"));
        frame_.cameras[0].focusBlur = {true, 60, 2, radius};
        const float sigma = radius / 2;
        float widths = 0;
        constexpr int kSteps = 4;
        for (int step = 0; step < kSteps; ++step) {
            // About a pixel a step on the boxes' front faces, 4.5 in front of the camera.
            const float shift = 0.043f * static_cast<float>(step);
            const Vec3 at = across ? Vec3{shift, 0, 0} : Vec3{0, shift, 0};
            frame_.meshes = {Box(red, at + (across ? Vec3{-1, 0, 5} : Vec3{0, 1, 5}), across ? Vec3{2, 4, 1} : Vec3{4, 2, 1}),
                             Box(green, at + (across ? Vec3{1, 0, 5} : Vec3{0, -1, 5}), across ? Vec3{2, 4, 1} : Vec3{4, 2, 1})};
            const engine::Texture image = DrawAndCapture();
            // Share of green along the line through the edge, pixel by pixel (row 0 at the top).
            const int count = across ? frame_.width : frame_.height;
            std::vector<float> greenShare;
            for (int i = 0; i < count; ++i) {
                const Rgb p = across ? PixelAt(image, i, cy()) : PixelAt(image, cx(), i);
                greenShare.push_back(p.r + p.g > 0 ? static_cast<float>(p.g) / static_cast<float>(p.r + p.g) : 0.0f);
            }
            // Where the share first passes `level`, between pixel centres, along the line.
            const auto crossing = [&](float level) {
                for (int i = 1; i < count; ++i) {
                    if (greenShare[static_cast<std::size_t>(i)] >= level) {
                        const float a = greenShare[static_cast<std::size_t>(i - 1)];
                        const float b = greenShare[static_cast<std::size_t>(i)];
                        return static_cast<float>(i) - 0.5f + (level - a) / std::max(b - a, 1e-6f);
                    }
                }
                return static_cast<float>(count);
            };
            const engine::Vec2 onScreen =
                engine::projection::WorldToScreen(at + Vec3{0, 0, 4.5f}, {0, 0, 0}, {1, 0, 0, 0}, 60, frame_.cameras[0].viewport);
            const float edge = across ? onScreen.x : static_cast<float>(frame_.height) - onScreen.y;
            EXPECT_NEAR(crossing(0.5f), edge, 1.0f) << "the blurred edge stays in place, step " << step;
            // From 16 % to 84 % a Gaussian edge spans two sigmas.
            widths += crossing(0.84f) - crossing(0.16f);
            const int twoSigmas = static_cast<int>(std::lround(2 * sigma));
            EXPECT_LT(greenShare[static_cast<std::size_t>(std::lround(edge)) - static_cast<std::size_t>(twoSigmas)], 0.12f);
            EXPECT_GT(greenShare[static_cast<std::size_t>(std::lround(edge)) + static_cast<std::size_t>(twoSigmas)], 0.88f);
        }
        EXPECT_NEAR(widths / kSteps, 2 * sigma, 0.15f * 2 * sigma) << "the edge's width";
    }
}

TEST_F(RendererTest, FocusBlurKeepsWhatIsInFocusSharpAndSmoothsTheRest) {
    // A red/yellow checked board in focus, up and to the left, before a blue/cyan checked wall
    // far out of focus: the board keeps every pixel of the sharp picture, the wall's checks melt.
    const auto checks = [](int size, Color a, Color b) {
        auto texture = std::make_shared<engine::Texture>(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) texture->Set(x, y, (x + y) % 2 ? a : b);
        return texture;
    };
    Material board = Solid(Color::White());
    board.texture = checks(8, Color::Red(), Color{1, 1, 0, 1});
    Material wall = Solid(Color::White());
    wall.texture = checks(64, Color{0, 0, 1, 1}, Color{0, 1, 1, 1});
    frame_.light.enabled = false;
    frame_.ambient = Color::White();
    frame_.cameras.push_back(Camera());
    frame_.meshes = {Box(board, {-1, 1.3f, 5}, {1.5f, 1.5f, 0.2f}), Box(wall, {0, 0, 30}, {60, 60, 0.2f})};
    const engine::Texture sharp = DrawAndCapture();
    frame_.cameras[0].focusBlur = {true, 5, 2, 8};
    const engine::Texture blurred = DrawAndCapture();

    // Pixels whose whole neighbourhood (`reach` pixels each way) lies on the board, or on the wall.
    const auto all = [&](int x, int y, int reach, bool onBoard) {
        for (int v = y - reach; v <= y + reach; ++v)
            for (int u = x - reach; u <= x + reach; ++u) {
                if (u < 0 || v < 0 || u >= frame_.width || v >= frame_.height) return false;
                const Rgb p = PixelAt(sharp, u, v);
                if ((onBoard ? p.r > 200 && p.b < 50 : p.b > 200 && p.r < 50) == false) return false;
            }
        return true;
    };
    int boardPixels = 0, wallPixels = 0;
    for (int y = 0; y < frame_.height; ++y) {
        for (int x = 0; x < frame_.width; ++x) {
            const Rgb was = PixelAt(sharp, x, y), now = PixelAt(blurred, x, y);
            if (all(x, y, 8, true)) {
                ++boardPixels;
                ASSERT_TRUE(std::abs(now.r - was.r) <= 1 && std::abs(now.g - was.g) <= 1 && std::abs(now.b - was.b) <= 1)
                    << "in focus at " << x << ", " << y << ": " << now << " was " << was;
            } else if (all(x, y, 12, false)) {
                ++wallPixels;
                ASSERT_NEAR(now.g, 128, 40) << "out of focus at " << x << ", " << y << ": " << now << " was " << was;
            }
        }
    }
    EXPECT_GT(boardPixels, 100);
    EXPECT_GT(wallPixels, 1000);
}

TEST_F(RendererTest, LinesAndParticlesShow) {
    Material white = Solid(Color::White());
    frame_.cameras.push_back(Camera());
    frame_.linePoints = {{{-1, 0, 5}, 0.2f, Color::White()}, {{1, 0, 5}, 0.2f, Color::White()}};
    frame_.lines.push_back({&white, 0, 2, 0});
    engine::Texture image = DrawAndCapture();
    EXPECT_GT(PixelAt(image, cx(), cy()).r, 240);
    EXPECT_TRUE(IsBlack(PixelAt(image, cx(), cy() - 20)));

    frame_.lines.clear();
    frame_.particles = {{{0, 1, 5}, 1.0f, Color{1, 1, 0, 1}}};
    frame_.particleBatches.push_back({&white, 0, 1, 0});
    image = DrawAndCapture();
    const int particleY = static_cast<int>(engine::projection::WorldToScreen({0, 1, 5}, {0, 0, 0}, {1, 0, 0, 0}, 60,
                                                                              frame_.cameras[0].viewport).y);
    const Rgb particle = PixelAt(image, cx(), frame_.height - 1 - particleY);
    EXPECT_GT(particle.r, 240) << particle;
    EXPECT_GT(particle.g, 240) << particle;
    EXPECT_LT(particle.b, 10) << particle;
}

TEST_F(RendererTest, CaptureSavesAPngThatReadsBackTheSame) {
    Material red = Solid(Color::Red());
    frame_.cameras.push_back(Camera());
    frame_.meshes.push_back(Box(red, {0, 0, 5}));
    const engine::Texture image = DrawAndCapture();
    const auto file = std::filesystem::temp_directory_path() / ("render_capture_" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(image.SavePng(file), "");
    auto loaded = engine::Texture::Load(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded.value().width(), image.width());
    EXPECT_EQ(loaded.value().height(), image.height());
    EXPECT_EQ(loaded.value().pixels(), image.pixels());
}

TEST_F(RendererTest, SkinnedMeshesAreMovedByTheirBonesOnTheGpu) {
    // A box in front of the camera, its upper half on bone 1 and its lower half on bone 0.
    engine::Mesh box = *engine::procedural::Shared(PrimitiveShape::Box);
    std::vector<engine::SkinInfluence> skin(box.vertices().size());
    for (std::size_t i = 0; i < skin.size(); ++i) skin[i].joints = {static_cast<std::uint16_t>(box.vertices()[i].position.y > 0 ? 1 : 0), 0, 0, 0};
    ASSERT_TRUE(box.SetSkin(skin));
    Material red = Solid(Color::Red());
    frame_.cameras.push_back(Camera());
    frame_.joints = {At({0, 0, 5}), At({0, 0, 5})};
    frame_.meshes.push_back({&box, &red, Mat4(1), 0, 0, 2, {0, 0, 5}, 2});
    const int right = cx() + frame_.width / 4;
    const int above = cy() - frame_.height / 5;
    engine::Texture still = DrawAndCapture();
    EXPECT_GT(PixelAt(still, cx(), cy()).r, 150);
    EXPECT_TRUE(IsBlack(PixelAt(still, right, cy())));
    EXPECT_TRUE(IsBlack(PixelAt(still, cx(), above)));

    // Both bones two units right: the whole box goes with them.
    frame_.joints = {At({2, 0, 5}), At({2, 0, 5})};
    frame_.meshes.back().cullCentre = {2, 0, 5};
    engine::Texture moved = DrawAndCapture();
    EXPECT_TRUE(IsBlack(PixelAt(moved, cx(), cy())));
    EXPECT_GT(PixelAt(moved, right, cy()).r, 150);

    // Only the upper bone lifts: the box stretches upward, its bottom stays.
    frame_.joints = {At({0, 0, 5}), At({0, 1, 5})};
    frame_.meshes.back().cullCentre = {0, 0.5f, 5};
    engine::Texture stretched = DrawAndCapture();
    EXPECT_GT(PixelAt(stretched, cx(), above).r, 150);
    EXPECT_GT(PixelAt(stretched, cx(), cy()).r, 150);

    // A mesh drawn as skinned that has no skin is left out rather than drawn wrong.
    engine::Mesh rigid = *engine::procedural::Shared(PrimitiveShape::Box);
    frame_.meshes.back().mesh = &rigid;
    EXPECT_TRUE(IsBlack(PixelAt(DrawAndCapture(), cx(), cy())));
}

TEST_F(RendererTest, AKeptShadowMapGivesThePictureOfOneDrawnAfresh) {
    // The renderer keeps the still casters' part of the map between drawings and draws only what
    // moved over it; a renderer that has drawn nothing before must see the same shadows, whether
    // a caster moves, stops, goes or the box moves.
    Material white = Solid(Color::White());
    frame_.cameras.push_back(Camera());
    frame_.meshes = {Box(white, {0, 0, 10}, {20, 20, 0.2f}), Box(white, {-1, 0, 6}), Box(white, {-2, 1.5f, 7}, Vec3{0.6f})};
    frame_.light.direction = {0.5f, -0.2f, 1};
    frame_.shadow = engine::FitShadow(frame_.cameras.front(), frame_.light.direction, 50, 512);
    frame_.shadow.strength = 1;
    frame_.shadow.refreshFrames = 1;
    auto fresh = engine::Renderer::Create();
    ASSERT_TRUE(fresh) << fresh.error();
    const auto same = [&](const char* what) {
        SCOPED_TRACE(what);
        const engine::Texture kept = DrawAndCapture();
        fresh.value()->Draw(frame_);
        const engine::Texture anew = fresh.value()->Capture(frame_.width, frame_.height);
        fresh = engine::Renderer::Create();  // never drawn before the next comparison either
        int worst = 0, shaded = 0;
        for (int y = 0; y < frame_.height; ++y)
            for (int x = 0; x < frame_.width; ++x) {
                const Rgb a = PixelAt(kept, x, y), b = PixelAt(anew, x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                shaded += a.r < 100;
            }
        EXPECT_LE(worst, 1);
        return shaded;
    };
    same("first drawing");
    same("all still");
    same("all still again");
    EXPECT_EQ(renderer_->stats().shadowCasters, 0) << "the kept part holds them all";
    for (int i = 0; i < 3; ++i) {
        frame_.meshes[2].model = At({-2.0f + 0.7f * static_cast<float>(i + 1), 1.5f, 7}, Vec3{0.6f});
        same("the small box moving");
    }
    same("the small box at rest again");
    const int withBoth = same("both still");
    frame_.meshes.pop_back();
    EXPECT_LT(same("the small box gone"), withBoth) << "its shadow went with it";
    frame_.meshes[1].model = At({-3, 0, 6});
    same("the big box moved");
    frame_.cameras[0] = Camera({0.5f, 0, 0});
    frame_.shadow = engine::FitShadow(frame_.cameras.front(), frame_.light.direction, 50, 512);
    frame_.shadow.strength = 1;
    frame_.shadow.refreshFrames = 1;
    same("the view and the box moved");
}

TEST_F(RendererTest, TheSunsShadowDarkensWhatACasterHidesFromItAndNothingElse) {
    // A wall facing the camera, a box before it on the camera's left; the sun comes from behind
    // the camera's left shoulder, so the box's shadow falls on the wall to the right of the centre.
    Material white = Solid(Color::White());
    frame_.cameras.push_back(Camera());
    frame_.meshes.push_back(Box(white, {0, 0, 10}, {20, 20, 0.2f}));
    frame_.meshes.push_back(Box(white, {-1, 0, 6}));
    frame_.light.direction = {0.5f, 0, 1};
    frame_.shadow = engine::FitShadow(frame_.cameras.front(), frame_.light.direction, 50, 512);
    frame_.shadow.strength = 1;
    const int shade = cx() + 10, lit = cx() + 50;
    engine::Texture picture = DrawAndCapture();
    const Rgb inShadow = PixelAt(picture, shade, cy()), inSun = PixelAt(picture, lit, cy());
    EXPECT_GT(renderer_->stats().shadowCasters, 0);
    EXPECT_LT(inShadow.r, inSun.r - 80) << inShadow << " against " << inSun;
    EXPECT_NEAR(inShadow.r, std::lround(255 * frame_.ambient.r), 6) << "ambient light only";

    frame_.shadow.strength = 0.5f;
    const float sunOnWall = glm::dot(-engine::math::Normalized(frame_.light.direction), Vec3{0, 0, -1});
    EXPECT_NEAR(PixelAt(DrawAndCapture(), shade, cy()).r, std::lround(255 * (frame_.ambient.r + 0.5f * sunOnWall)), 6)
        << "half the sun taken away";

    frame_.shadow.strength = 1;
    frame_.meshes[1].model = At({-4, 0, 6});  // the box moves on: its shadow follows within the map's refresh
    for (int i = 1; i < frame_.shadow.refreshFrames; ++i) DrawAndCapture();
    EXPECT_EQ(PixelAt(DrawAndCapture(), shade, cy()).r, inSun.r) << "the old shadow is gone";

    frame_.shadow.enabled = false;
    picture = DrawAndCapture();
    EXPECT_EQ(PixelAt(picture, shade, cy()).r, inSun.r) << "no shadow: the wall is evenly lit";
    EXPECT_EQ(renderer_->stats().shadowCasters, 0);
}
