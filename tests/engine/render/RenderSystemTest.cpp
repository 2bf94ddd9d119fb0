// Whole worlds drawn through the RenderSystem: scene components and the interface, on pixels.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/InstalledWorld.h"
#include "GlFixture.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LabelLayer.h"
#include "engine/ui/Labels.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScopeMask.h"
#include "engine/ui/UiSystem.h"

using engine::Color;
using engine::GameObject;
using render_test::IsBlack;
using render_test::PixelAt;
using render_test::Rgb;

namespace {

// Gives each test a world of its own, joined to the fixture's renderer. The screen, the canvas and
// the captured picture share one size, so widget rectangles can be written and checked in plain
// pixels.
class RenderSystemTest : public render_test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the renderer is used.
        if (IsSkipped() || HasFatalFailure()) return;
        world_ = std::make_unique<test_support::InstalledWorld>();
        world_->screen().SetSize({static_cast<float>(frame_.width), static_cast<float>(frame_.height)});
        engine::UiSystem::Of(*world_);
        world_->AddSystem<engine::RenderSystem>(*world_, renderer_.get());
    }
    // The RenderSystem was handed a raw pointer to the renderer, so the world that holds it goes
    // first, while the base fixture still has its renderer. canvas_ dangles after this, which is
    // harmless because gtest builds a new fixture object for each test.
    void TearDown() override { world_.reset(); }

    engine::World& world() { return *world_; }
    // The tick runs the systems, drawing included, and the capture then reads the result.
    // Component changes made before the call show in the returned picture, and each call moves the
    // world on by one step.
    engine::Texture Frame() {
        world_->Tick(1.0 / 60);
        return renderer_->Capture(frame_.width, frame_.height);
    }
    // The solid black background lets IsBlack stand for "nothing was drawn here". The object keeps
    // its default transform, and tests put their boxes at positive z to be in view.
    engine::Camera& MakeCamera() {
        auto& camera = world().CreateObject("Main Camera").AddComponent<engine::Camera>();
        camera.clearFlags = engine::ClearFlags::SolidColor;
        camera.backgroundColor = Color::Black();
        return camera;
    }
    engine::MeshRenderer& MakeBox(const Color& color, const engine::Vec3& position, const engine::Vec3& size = engine::Vec3{1}) {
        GameObject& box = world().CreateObject("Box");
        box.transform().SetPosition(position);
        auto& renderer = box.AddComponent<engine::MeshRenderer>();
        renderer.size = size;
        renderer.material = std::make_shared<engine::Material>();
        renderer.material->color = Color::Black();
        renderer.material->emission = color;  // exact colours, whatever the light
        return renderer;
    }
    GameObject& Canvas() {
        // Made on first use and then shared, so all widgets of a test are siblings under one
        // canvas, in the order they were created.
        if (!canvas_) {
            canvas_ = &world().CreateObject("Canvas");
            canvas_->AddComponent<engine::RectTransform>();
            auto& canvas = canvas_->AddComponent<engine::Canvas>();
            // A reference resolution equal to the screen's size keeps the interface unscaled: a
            // widget 40 units wide covers 40 pixels.
            canvas.referenceResolution = {static_cast<float>(frame_.width), static_cast<float>(frame_.height)};
        }
        return *canvas_;
    }
    /// A widget object whose top-left corner is at (x, y) pixels, y down.
    GameObject& MakeRect(const char* name, float x, float y, float w, float h) {
        GameObject& o = world().CreateObject(name, &Canvas().transform());
        auto& rect = o.AddComponent<engine::RectTransform>();
        // Interface coordinates grow upward, so (0, 1) is the parent's top-left corner. With the
        // anchors and the pivot all there, y = 10 from the top becomes an anchored y of -10.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        rect.anchoredPosition = {x, -y};
        rect.sizeDelta = {w, h};
        return o;
    }
    int cx() const { return frame_.width / 2; }
    int cy() const { return frame_.height / 2; }

    std::unique_ptr<engine::World> world_;
    GameObject* canvas_ = nullptr;
};

// Counts the pixels that are not black, so it measures a widget's coverage only when there is
// black behind it. The rectangle is not clipped here and must lie within the image.
int CountLit(const engine::Texture& image, int x, int y, int w, int h) {
    int lit = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) lit += !IsBlack(PixelAt(image, px, py));
    return lit;
}

} // namespace

TEST_F(RenderSystemTest, RedBoxShowsThroughAnEnabledCameraOnly) {
    engine::Camera& camera = MakeCamera();
    MakeBox(Color::Red(), {0, 0, 5});
    const Rgb centre = PixelAt(Frame(), cx(), cy());
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);

    camera.SetEnabled(false);
    // With no camera drawing, the frame must come out black rather than keep the previous picture
    // of the box.
    EXPECT_TRUE(IsBlack(PixelAt(Frame(), cx(), cy())));
    // The component is switched on again first, so the next check depends on the inactive object
    // alone.
    camera.SetEnabled(true);
    camera.gameObject().SetActive(false);
    EXPECT_TRUE(IsBlack(PixelAt(Frame(), cx(), cy())));
}

TEST_F(RenderSystemTest, SceneFogChangesAFarPixel) {
    MakeCamera();
    // The box is 30 deep, so its front face is 75 away. With the squared exponential fog and a
    // density of 0.02, exp(-(0.02 * 75)^2) leaves about 10% of the white: green falls to about 27,
    // while red stays near 141 because the fog itself is half red.
    MakeBox(Color::White(), {0, 0, 90}, engine::Vec3{30});
    const Rgb clear = PixelAt(Frame(), cx(), cy());
    engine::RenderSettings& settings = engine::RenderSettings::Of(world());
    settings.fog = true;
    settings.fogColor = Color{0.5f, 0, 0, 1};
    settings.fogDensity = 0.02f;
    const Rgb fogged = PixelAt(Frame(), cx(), cy());
    EXPECT_EQ(clear.g, 255);
    EXPECT_LT(fogged.g, 120) << fogged;
    EXPECT_GT(fogged.r, fogged.g) << fogged;
}

TEST_F(RenderSystemTest, ColourFilterOnTheCameraTintsTheFrame) {
    engine::Camera& camera = MakeCamera();
    // Large and close enough to cover the centre of the view, so the sampled pixel is pure white
    // before the filter.
    MakeBox(Color::White(), {0, 0, 3}, engine::Vec3{20, 20, 1});
    auto& filter = camera.gameObject().AddComponent<engine::ColorFilter>();
    filter.tint = Color{1, 0.5f, 0, 1};
    const Rgb tinted = PixelAt(Frame(), cx(), cy());
    EXPECT_EQ(tinted.r, 255);
    // Half of 255 is 127.5, which may be rounded either way; the tolerance allows for that.
    EXPECT_NEAR(tinted.g, 128, 2);
    EXPECT_EQ(tinted.b, 0);
    filter.SetEnabled(false);
    EXPECT_EQ(PixelAt(Frame(), cx(), cy()).b, 255);
}

TEST_F(RenderSystemTest, ImageRadialFillOfHalfCoversHalfTheCircle) {
    // There is no camera in this test: the interface is drawn without one, over black, which
    // CountLit relies on.
    auto& image = MakeRect("Gauge", 30, 10, 100, 100).AddComponent<engine::Image>();
    image.type = engine::Image::Type::Filled;
    image.fillMethod = engine::Image::FillMethod::Radial360;
    image.SetFillAmount(0.5f);
    engine::Texture picture = Frame();
    // The sweep cuts the whole 100 by 100 square, so half of it is 5000 pixels. The slack of 150
    // covers partly filled pixels along the cut.
    EXPECT_NEAR(CountLit(picture, 30, 10, 100, 100), 5000, 150);
    EXPECT_NEAR(CountLit(picture, 30, 10, 50, 100), 5000, 150) << "clockwise from the bottom: the left half";
    // Equal counts for the frame and the rectangle mean that nothing was drawn outside the widget.
    EXPECT_EQ(CountLit(picture, 0, 0, frame_.width, frame_.height), CountLit(picture, 30, 10, 100, 100));

    image.SetFillAmount(0);
    EXPECT_EQ(CountLit(Frame(), 0, 0, frame_.width, frame_.height), 0);
}

TEST_F(RenderSystemTest, ImageDrawsItsSpriteUprightTimesItsColour) {
    auto sprite = std::make_shared<engine::Texture>(2, 2);
    // Without smoothing, each texel becomes a flat 40 by 40 block of the 80-pixel image. The
    // samples at 30 and 90 lie 10 pixels in from its edges, well away from the borders between
    // blocks.
    sprite->smooth = false;
    sprite->repeat = false;
    sprite->Set(0, 0, Color::Red());    // top-left
    sprite->Set(1, 0, Color::Green());  // top-right
    sprite->Set(0, 1, Color{0, 0, 1, 1});  // bottom-left
    sprite->Set(1, 1, Color::White());
    // The image refers to its sprite by asset name, so the texture has to be registered under the
    // same name that is assigned below.
    world().assets().Add<engine::Texture>("Quadrants", sprite);
    auto& image = MakeRect("Picture", 20, 20, 80, 80).AddComponent<engine::Image>();
    image.sprite = "Quadrants";
    engine::Texture picture = Frame();
    EXPECT_EQ(PixelAt(picture, 30, 30).r, 255);
    EXPECT_EQ(PixelAt(picture, 90, 30).g, 255);
    EXPECT_EQ(PixelAt(picture, 30, 90).b, 255);
    // Red and blue together identify the white texel, since the red and the blue quadrants each
    // have only one of them.
    EXPECT_EQ(PixelAt(picture, 90, 90).r, 255);
    EXPECT_EQ(PixelAt(picture, 90, 90).b, 255);

    image.color = Color{0.5f, 0.5f, 0.5f, 1};
    EXPECT_NEAR(PixelAt(Frame(), 90, 90).g, 128, 2);
}

TEST_F(RenderSystemTest, TextWidgetDrawsInsideItsRectangleOnly) {
    auto& text = MakeRect("Score", 20, 30, 120, 40).AddComponent<engine::Text>();
    // The text is deliberately too long for the box, so that overflow would light pixels outside
    // the rectangle and make the two counts below differ.
    text.text = "<size=20>SCORE</size> 1200 and a tail that wraps past the box";
    text.fontSize = 12;
    text.alignment = engine::TextAlignment::MiddleCenter;
    text.color = Color::White();
    const engine::Texture picture = Frame();
    const int inside = CountLit(picture, 20, 30, 120, 40);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(CountLit(picture, 0, 0, frame_.width, frame_.height), inside);

    text.color = Color{1, 0, 0, 1};
    const engine::Texture red = Frame();
    // Counts pixels that still carry green: white glyphs would have it, red ones must not.
    int greenish = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 20; x < 140; ++x) greenish += PixelAt(red, x, y).g > 10;
    EXPECT_EQ(greenish, 0) << "the text's colour is drawn";
}

TEST_F(RenderSystemTest, PressedButtonLooksDarkerAndSliderFillFollowsTheValue) {
    GameObject& buttonObject = MakeRect("Fire", 10, 10, 40, 40);
    buttonObject.AddComponent<engine::Image>();
    auto& button = buttonObject.AddComponent<engine::Button>();
    button.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    // The unpressed button is the white baseline. Pressing multiplies it by 0.5, which gives about
    // 128, and letting go must bring back 255.
    EXPECT_EQ(PixelAt(Frame(), 30, 30).r, 255);
    // The point (30, 30) is the middle of the 40-pixel button placed at (10, 10). The press and
    // the release use the same pointer id, so they belong to one gesture.
    engine::UiSystem::Of(world()).PointerDown(1, {30, 30});
    EXPECT_NEAR(PixelAt(Frame(), 30, 30).r, 128, 2);
    engine::UiSystem::Of(world()).PointerUp(1, {30, 30});
    EXPECT_EQ(PixelAt(Frame(), 30, 30).r, 255);

    GameObject& sliderObject = MakeRect("Zoom", 60, 80, 80, 10);
    GameObject& fill = world().CreateObject("Fill", &sliderObject.transform());
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    fillRect.anchorMin = {0, 0};  // the slider rewrites the x anchors; the bar spans the height
    fillRect.anchorMax = {1, 1};
    fillRect.sizeDelta = {0, 0};
    fill.AddComponent<engine::Image>().color = Color::Green();
    auto& slider = sliderObject.AddComponent<engine::Slider>();
    slider.fillRect = &fillRect;
    slider.SetValue(0.25f);
    const engine::Texture picture = Frame();
    // A quarter of the 80-pixel width is 20 columns of 10 rows, or 200 pixels; the slack of 12 is
    // about one column. The slider object has no Image of its own, so only the fill is counted.
    EXPECT_NEAR(CountLit(picture, 60, 80, 80, 10), 20 * 10, 12);
    EXPECT_GT(PixelAt(picture, 65, 85).g, 200);
    // x = 120 is 60 pixels into the bar, beyond the 20 that are filled.
    EXPECT_TRUE(IsBlack(PixelAt(picture, 120, 85)));
}

TEST_F(RenderSystemTest, LabelsDrawOnTopOfTheInterfaceForTheFrameTheyAreAdded) {
    auto& panel = MakeRect("Panel", 0, 0, static_cast<float>(frame_.width), static_cast<float>(frame_.height))
                      .AddComponent<engine::Image>();
    panel.color = Color::White();
    engine::LabelStyle style;
    style.fontSize = 24;
    style.color = Color::Black();
    // One whole frame runs before the label is added, so that the panel is in place and the label
    // belongs to the frame drawn by hand below.
    world().Tick(1.0 / 60);
    engine::Labels::Draw(world(), {20, 20, 120, 40}, "SCORE 7", style);
    // The label list is cleared at the start of the next frame, after this draw: draw now.
    world().GetSystem<engine::RenderSystem>()->OnDraw();
    // Captured directly, because Frame() would tick the world first and so clear the label before
    // it could be seen.
    const engine::Texture withLabel = renderer_->Capture(frame_.width, frame_.height);
    int dark = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 140; ++x) dark += PixelAt(withLabel, x, y).r < 128;
    EXPECT_GT(dark, 50);
    int darkOutside = 0;
    // The search starts ten rows below the label's rectangle, which ends at row 60. The panel is
    // white everywhere, so any dark pixel here would be text that strayed.
    for (int y = 70; y < frame_.height; ++y)
        for (int x = 0; x < frame_.width; ++x) darkOutside += PixelAt(withLabel, x, y).r < 128;
    EXPECT_EQ(darkOutside, 0);
    // Frame() begins a new frame without adding the label again, so the white panel must be back
    // where the text was.
    EXPECT_EQ(PixelAt(Frame(), 40, 40).r, 255) << "not drawn again: gone next frame";
}

TEST_F(RenderSystemTest, LabelsOnALayerShowWhereItStandsAmongTheWidgets) {
    // A white surround (the play view's overlay), the layer, then a red panel over the lower half.
    MakeRect("Surround", 0, 0, static_cast<float>(frame_.width), static_cast<float>(frame_.height))
        .AddComponent<engine::Image>()
        .color = Color::White();
    // Created after the surround and before the panel. This order among the canvas's children is
    // what the cases test, so moving any of the three creations changes the expected results.
    GameObject& layerObject = world().CreateObject("ScoreLayer", &Canvas().transform());
    auto& layer = layerObject.AddComponent<engine::LabelLayer>();
    const float half = static_cast<float>(frame_.height) / 2;
    MakeRect("Panel", 0, half, static_cast<float>(frame_.width), half).AddComponent<engine::Image>().color = Color::Red();
    // Both red and green must be low, which picks out the black text: the white surround fails on
    // both, and the red panel on its red channel.
    const auto darkIn = [](const engine::Texture& picture, int y0, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < picture.width(); ++x) dark += PixelAt(picture, x, y).r < 128 && PixelAt(picture, x, y).g < 128;
        return dark;
    };
    struct Case {
        const char* what;
        bool onLayer;
        bool layerShown;
        bool lower;  ///< drawn where the panel covers the screen
        bool seen;
    };
    const Case cases[] = {
        {"on the layer, over the surround", true, true, false, true},
        {"on the layer, beneath the panel", true, true, true, false},
        {"on no layer: over every widget", false, true, true, true},
        {"on a hidden layer", true, false, false, false},
    };
    engine::LabelStyle style;
    style.fontSize = 24;
    style.color = Color::Black();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layer is switched before the tick, and the label is added after it; a label added
        // earlier would be cleared when the frame begins.
        layerObject.SetActive(c.layerShown);
        world().Tick(1.0 / 60);
        // Ten pixels into the chosen half, so a label in the lower half starts inside the area
        // that the red panel covers.
        const float y = c.lower ? half + 10 : 10;
        engine::Labels::Draw(world(), {10, y, 140, 40}, "SCORE 7", style, c.onLayer ? &layer : nullptr);
        world().GetSystem<engine::RenderSystem>()->OnDraw();
        const engine::Texture picture = renderer_->Capture(frame_.width, frame_.height);
        // Only the half where the label was placed is searched, so each count belongs to that
        // case's own background.
        const int dark = c.lower ? darkIn(picture, static_cast<int>(half), frame_.height) : darkIn(picture, 0, static_cast<int>(half));
        if (c.seen)
            EXPECT_GT(dark, 50);
        else
            EXPECT_EQ(dark, 0);
    }
}

namespace {

/// WCAG contrast ratio of two colours (1 to 21).
float Contrast(const Rgb& a, const Rgb& b) {
    // Relative luminance: each channel is turned from its sRGB value into linear light, then
    // weighted by how bright the eye finds it, green the most.
    const auto luminance = [](const Rgb& c) {
        const auto channel = [](int v) {
            const float s = static_cast<float>(v) / 255.0f;
            return s <= 0.03928f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    // Taking the larger over the smaller makes the order of the arguments irrelevant. White
    // against black gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// The lightest and darkest pixels of a rectangle.
std::pair<Rgb, Rgb> Extremes(const engine::Texture& image, int x, int y, int w, int h) {
    // Each starts at the opposite extreme, so the scan can only improve on it. An empty rectangle
    // would return black as the lightest and white as the darkest.
    Rgb light{0, 0, 0}, dark{255, 255, 255};
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const Rgb c = PixelAt(image, px, py);
            if (c.r + c.g + c.b > light.r + light.g + light.b) light = c;
            if (c.r + c.g + c.b < dark.r + dark.g + dark.b) dark = c;
        }
    return {light, dark};
}

} // namespace

TEST_F(RenderSystemTest, TheScopeMaskLeavesTheCornersBlackAndTheCentreClear) {
    engine::Camera& camera = MakeCamera();
    // On white, every dark pixel comes from the mask or the reticle, not from the scene.
    camera.backgroundColor = Color::White();
    GameObject& overlay = MakeRect("Scope", 0, 0, static_cast<float>(frame_.width), static_cast<float>(frame_.height));
    auto& mask = overlay.AddComponent<engine::ScopeMask>();
    const engine::Texture picture = Frame();
    // The mask's radius is a fraction of the shorter side, so it is turned into pixels before
    // sample points are chosen along the circle.
    const float radius = mask.radius * static_cast<float>(std::min(frame_.width, frame_.height));
    // Besides the four corners, this samples the middle of the top edge and a point 3 pixels past
    // the rim; that small gap keeps a softened edge out of the check.
    for (const auto& [x, y] : {std::pair{1, 1}, {frame_.width - 2, 1}, {1, frame_.height - 2},
                               {frame_.width - 2, frame_.height - 2}, {cx(), 1}, {cx() + static_cast<int>(radius) + 3, cy()}})
        EXPECT_TRUE(IsBlack(PixelAt(picture, x, y))) << "outside the circle at " << x << "," << y << ": " << PixelAt(picture, x, y);
    EXPECT_EQ(PixelAt(picture, cx(), cy()).r, 255) << "the centre is clear";
    EXPECT_GT(PixelAt(picture, cx() + static_cast<int>(radius * 0.6f), cy()).r, 245) << "inside the vignette's reach";
    const int rim = PixelAt(picture, cx() + static_cast<int>(radius * 0.95f), cy()).r;
    EXPECT_LT(rim, 220) << "the vignette darkens toward the rim";
    EXPECT_GT(rim, 40) << "but does not close it";

    auto& reticle = overlay.AddComponent<engine::Reticle>();
    reticle.postStart = 0.9f;
    const engine::Texture withReticle = Frame();
    EXPECT_TRUE(IsBlack(PixelAt(withReticle, cx(), cy() - 10))) << "the cross";
    // Ten pixels both across and down lies off both lines of the cross, while the point above the
    // centre lies on the vertical one.
    EXPECT_EQ(PixelAt(withReticle, cx() + 10, cy() + 10).r, 255) << "clear between the lines";
}

TEST_F(RenderSystemTest, AnOpaqueScopeOverTheScreenKeepsTheCamerasInsideItsCircle) {
    engine::Camera& camera = MakeCamera();
    camera.backgroundColor = Color::White();
    GameObject& overlay = MakeRect("Scope", 0, 0, static_cast<float>(frame_.width), static_cast<float>(frame_.height));
    auto& mask = overlay.AddComponent<engine::ScopeMask>();
    const engine::RenderSystem& system = *world().GetSystem<engine::RenderSystem>();
    const engine::Texture picture = Frame();
    // The circle's square and a 16-pixel margin, held inside the drawable.
    const float radius = mask.radius * static_cast<float>(std::min(frame_.width, frame_.height));
    // A reference into the system's current frame, so it is checked before the next Frame() call;
    // the later checks ask for the window again.
    const engine::PixelRect& window = system.frame().sceneWindow;
    EXPECT_EQ(window.y, 0);
    // The circle with its margin is taller than the frame, so the window is cut to the full
    // height, while the width still follows the circle.
    EXPECT_EQ(window.height, frame_.height);
    EXPECT_NEAR(window.x, static_cast<float>(frame_.width) / 2 - radius - 16, 1);
    EXPECT_NEAR(window.width, 2 * (radius + 16), 2);
    EXPECT_EQ(PixelAt(picture, cx(), cy()).r, 255) << "the circle still shows the scene";
    EXPECT_TRUE(IsBlack(PixelAt(picture, 1, 1)));

    // A mask that lets the scene through, or leaves part of the screen uncovered, limits nothing.
    mask.color.a = 0.9f;
    Frame();
    // A width of zero means that no window is set and the cameras draw their whole viewports.
    EXPECT_EQ(system.frame().sceneWindow.width, 0);
    // Made opaque again, so that the halved width is the only reason left for the window to be
    // dropped.
    mask.color.a = 1;
    overlay.GetComponent<engine::RectTransform>()->sizeDelta = {static_cast<float>(frame_.width) / 2, static_cast<float>(frame_.height)};
    Frame();
    EXPECT_EQ(system.frame().sceneWindow.width, 0);
}

TEST_F(RenderSystemTest, OutlinedTextKeepsItsContrastOverAWhiteAndABlackLevel) {
    engine::Camera& camera = MakeCamera();
    auto& text = MakeRect("Score", 10, 40, 140, 40).AddComponent<engine::Text>();
    text.text = "SCORE 350";
    text.fontSize = 24;
    text.alignment = engine::TextAlignment::MiddleCenter;
    text.color = Color::White();
    struct Case {
        Color background;
        bool outline;
        bool readable;
    };
    const Case cases[] = {
        {Color::White(), false, false},  // plain white text vanishes on a bright sky
        {Color::White(), true, true},
        {Color::Black(), true, true},
        {Color{0.55f, 0.6f, 0.7f, 1}, true, true},  // a grey-blue haze
    };
    for (const Case& c : cases) {
        camera.backgroundColor = c.background;
        // An outline with zero alpha draws nothing. At 0.85, black over white leaves about 38 of
        // 255, which against white text is a contrast of about 15.
        text.outlineColor = c.outline ? Color{0, 0, 0, 0.85f} : Color{0, 0, 0, 0};
        const engine::Texture picture = Frame();
        const auto [light, dark] = Extremes(picture, 10, 40, 140, 40);
        // Pixel (2, 2) is outside the text's rectangle, which starts at (10, 40), so it shows the
        // bare background.
        const Rgb background = PixelAt(picture, 2, 2);
        // The glyphs' light core against whatever lies right next to it: the rim if there is
        // one, else the level itself.
        const float contrast = Contrast(light, c.outline ? dark : background);
        SCOPED_TRACE(::testing::Message() << "background " << background << " light " << light << " dark " << dark);
        // White on white gives a ratio of 1, well under 1.5, which proves that the outline is what
        // makes the other cases readable. The 4.5 is the WCAG minimum for normal text.
        if (c.readable)
            EXPECT_GE(contrast, 4.5f);
        else
            EXPECT_LT(contrast, 1.5f);
    }
}
