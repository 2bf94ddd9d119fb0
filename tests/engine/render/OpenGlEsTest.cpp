// The same renderer on an OpenGL ES 3.0 context, its shaders under the ES header line: what a
// phone build runs.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "GlFixture.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/TextLayout.h"

using engine::Color;

// Draws one scene through the renderer on an OpenGL ES context and checks a few pixels, to show
// that the shaders compile and work there. The scene uses many features at once: sky, mesh, fog,
// line, text, colour filter and focus blur, then a second draw with shadow, point light and
// emission texture. The frame holds plain pointers to the materials, so those must live until the
// last draw. Without an ES context the test is skipped, but a renderer that cannot be made is a
// failure.
TEST(OpenGlEs, EveryShaderBuildsAndDrawsUnderTheEsHeader) {
    engine::GlContextOptions options;
    options.width = 160;
    options.height = 120;
    options.highDpi = false;
    options.vsync = false;
    options.openGlEs = true;
    auto context = engine::GlContext::Create(options);
    if (!context) GTEST_SKIP() << "no GL ES context: " << context.error();
    // The header must suit the kind of context made above, as the shaders are built under it.
    auto renderer = engine::Renderer::Create(engine::kGlslEsHeader);
    ASSERT_TRUE(renderer) << renderer.error();

    engine::Material red;
    // With a black base colour the box gets its red from emission, so the centre pixel does not
    // depend on the lighting.
    red.color = Color::Black();
    red.emission = Color::Red();
    engine::RenderFrame frame;
    frame.width = context.value()->drawableWidth();
    frame.height = context.value()->drawableHeight();
    engine::CameraView camera;
    camera.viewport = {0, 0, frame.width, frame.height};
    camera.projection = engine::projection::Perspective(60, static_cast<float>(frame.width) / static_cast<float>(frame.height), 0.3f, 1000);
    camera.clear = engine::ClearFlags::Sky;
    // Both screen effects are on so that their shaders run as well.
    camera.colorFilter = {true, Color{1, 1, 1, 1}, 1, 1, 1};
    camera.focusBlur = {true, 5, 2, 4};
    engine::Material sky;
    sky.color = Color{0, 0, 1, 1};
    frame.sky = &sky;
    frame.cameras.push_back(camera);
    frame.meshes.push_back({engine::procedural::Shared(engine::PrimitiveShape::Box).get(), &red,
                            glm::translate(engine::Mat4(1), engine::Vec3{0, 0, 5}), 0});
    frame.fog.enabled = true;
    frame.linePoints = {{{-1, -1, 5}, 0.1f, Color::White()}, {{1, -1, 5}, 0.1f, Color::White()}};
    frame.lines.push_back({nullptr, 0, 2, 0});
    engine::TextLayout layout;
    // Text is optional here: without a font the rest of the scene is still tested. Its rectangle
    // in the top left corner keeps clear of both sampled pixels.
    if (auto font = engine::Font::Default()) {
        layout.Build(*font, "ES", {60, 30}, engine::TextStyle{});
        frame.overlay.AddText(engine::Quad2D::FromRect(0, 0, 60, 30), layout, Color::White());
    }
    renderer.value()->Draw(frame);
    const engine::Texture image = renderer.value()->Capture(frame.width, frame.height);
    const render_test::Rgb centre = render_test::PixelAt(image, frame.width / 2, frame.height / 2);
    // Three pixels in from the right and bottom edges, where neither box nor text reaches and the
    // blue sky shows.
    const render_test::Rgb corner = render_test::PixelAt(image, frame.width - 3, frame.height - 3);
    EXPECT_GT(centre.r, 200) << centre;
    EXPECT_LT(centre.b, 40) << centre;
    EXPECT_GT(corner.b, 200) << "the sky " << corner;

    // The sun's shadow map (a depth texture compared on lookup), a lamp and a glow picture: the
    // phone's formats and lookups work too.
    frame.shadow = engine::FitShadow(camera, frame.light.direction, 50, 256);
    frame.pointLights.push_back({{0, 0, 3}, Color::White(), 4});
    auto glow = std::make_shared<engine::Texture>(1, 1);
    // One white texel leaves the red emission as it is, so the same colours are expected as
    // before.
    glow->Set(0, 0, Color::White());
    red.emissionTexture = glow;
    renderer.value()->Draw(frame);
    // Without this check a skipped shadow pass could go unnoticed, since the glowing box looks the
    // same either way.
    EXPECT_GT(renderer.value()->stats().shadowCasters, 0) << "the shadow map was drawn";
    const engine::Texture lit = renderer.value()->Capture(frame.width, frame.height);
    EXPECT_GT(render_test::PixelAt(lit, frame.width / 2, frame.height / 2).r, 200);
    EXPECT_GT(render_test::PixelAt(lit, frame.width - 3, frame.height - 3).b, 200);
    // Destroys the renderer while the context still exists, because its GL objects belong to that
    // context.
    renderer.value().reset();
}
