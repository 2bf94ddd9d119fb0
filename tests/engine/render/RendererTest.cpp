// Drawn pixels of hand-made frames: cameras, meshes, sky, fog, lines, particles, image effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <glm/gtc/matrix_transform.hpp>

#include "GlFixture.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralMesh.h"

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
