/*
 * Lays out RectTransforms under a canvas and compares the resulting pixel rects with values worked
 * out by hand. Anchors, pivot, position and size delta are set in canvas units with y up;
 * ScreenRect scales them by the canvas factor and answers in pixels with y down from the top-left
 * corner. The fixture tests share the 1280 x 720 reference canvas, while the scale table and the
 * test without a canvas build worlds of their own. Rotation shows only in ScreenQuad, never in
 * ScreenRect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/InstalledWorld.h"
#include "UiFixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

// The tolerance of a thousandth of a pixel absorbs float rounding from the anchor fractions and
// the scale.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// One set of inputs with the rect it must give on three screens. The inputs are canvas units with
// y up, the expected rects pixels with y down, so an anchoredPosition of -20 in y moves a widget
// down.
struct Layout {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect at720p;        // 1280 x 720 (the reference: scale 1)
    Rect at1080p;       // 1920 x 1080: scale 1.5
    Rect atUltraWide;   // 2560 x 1080: scale-to-fit takes the height ratio 1.5, the canvas is wider
};

// The bar shows how stretching works: its anchors span the canvas width and sizeDelta adds -40, so
// it is 1280 - 40 = 1240 wide. On the ultra-wide screen the canvas is 2560 / 1.5 = 1706.67 units
// wide, which gives 1666.67 units, or 2500 pixels. For the right-edge row, pivot y 0.25 puts a
// quarter of the 200 height below the anchor at 360, so the top is at 510 from below, 210 from
// above.
const Layout kLayouts[] = {
    {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {540, 310, 200, 100}, {810, 465, 300, 150}, {1130, 465, 300, 150}},
    {"top-left label", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 40},
     {20, 20, 300, 40}, {30, 30, 450, 60}, {30, 30, 450, 60}},
    {"bottom bar stretched across, 20 in from each side", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80},
     {20, 630, 1240, 80}, {30, 945, 1860, 120}, {30, 945, 2500, 120}},
    {"right edge, pivot off centre", {1, 0.5f}, {1, 0.5f}, {1, 0.25f}, {-10, 0}, {100, 200},
     {1170, 210, 100, 200}, {1755, 315, 150, 300}, {2395, 315, 150, 300}},
    {"full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
     {0, 0, 1280, 720}, {0, 0, 1920, 1080}, {0, 0, 2560, 1080}},
};

using RectTransforms = UiFixture;

TEST_F(RectTransforms, AnchorsPivotAndOffsetsGiveTheExpectedPixelRectsOnSeveralScreens) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.what);
        auto& rect = world.CreateObject("Widget", &canvas.transform()).AddComponent<RectTransform>();
        rect.anchorMin = l.anchorMin;
        rect.anchorMax = l.anchorMax;
        rect.pivot = l.pivot;
        rect.anchoredPosition = l.anchoredPosition;
        rect.sizeDelta = l.sizeDelta;
        ExpectRect(rect.ScreenRect({1280, 720}), l.at720p);
        ExpectRect(rect.ScreenRect({1920, 1080}), l.at1080p);
        ExpectRect(rect.ScreenRect({2560, 1080}), l.atUltraWide);
    }
}

TEST_F(RectTransforms, NestedRectsLayOutInTheirParentAndFollowTheScreenSize) {
    // A 400 x 300 panel at the right edge, vertically centred; a 50 x 50 child 5 in from its
    // bottom-left corner; a grandchild filling the child's top half.
    auto& panel = world.CreateObject("Panel", &canvas.transform()).AddComponent<RectTransform>();
    // The panel's right edge is at 1280 - 10 = 1270, so it spans x 870 to 1270 and, from below, y
    // 210 to 510. The child therefore starts at (875, 215) in canvas space, and its top on screen
    // is 720 - 215 - 50 = 455.
    panel.anchorMin = panel.anchorMax = {1, 0.5f};
    panel.pivot = {1, 0.5f};
    panel.anchoredPosition = {-10, 0};
    panel.sizeDelta = {400, 300};
    auto& child = world.CreateObject("Child", &panel.transform()).AddComponent<RectTransform>();
    child.anchorMin = child.anchorMax = child.pivot = {0, 0};
    child.anchoredPosition = {5, 5};
    child.sizeDelta = {50, 50};
    auto& half = world.CreateObject("Half", &child.transform()).AddComponent<RectTransform>();
    half.anchorMin = {0, 0.5f};
    half.anchorMax = {1, 1};
    // With no size delta the rect is exactly its anchor box. The position is left at its default,
    // which has to be zero for that.
    half.sizeDelta = {0, 0};

    ExpectRect(child.ScreenRect({1280, 720}), {875, 455, 50, 50});
    ExpectRect(child.ScreenRect({1920, 1080}), {1312.5f, 682.5f, 75, 75});
    ExpectRect(half.ScreenRect({1280, 720}), {875, 455, 50, 25});
    ExpectRect(half.ScreenRect({1920, 1080}), {1312.5f, 682.5f, 75, 37.5f});
    EXPECT_EQ(half.parentRect(), &child);
    EXPECT_EQ(half.canvas(), canvas.GetComponent<engine::Canvas>());
    // Canvas space is y up from the bottom-left corner.
    ExpectRect(child.CanvasRect({1280, 720}), {875, 215, 50, 50});
}

TEST_F(RectTransforms, TheParameterlessRectUsesTheWorldsScreen) {
    auto& rect = world.CreateObject("Widget", &canvas.transform()).AddComponent<RectTransform>();
    // Anchors and pivot are left alone, so the expected rect also pins their defaults to the
    // centre: it equals the centred box of the table at 1920 x 1080.
    rect.sizeDelta = {200, 100};
    world.screen().SetSize({1920, 1080});
    ExpectRect(rect.ScreenRect(), {810, 465, 300, 150});
}

TEST_F(RectTransforms, SetSizeKeepsTheAnchors) {
    auto& rect = world.CreateObject("Bar", &canvas.transform()).AddComponent<RectTransform>();
    rect.anchorMin = {0.25f, 0.5f};
    rect.anchorMax = {0.75f, 0.5f};
    // The anchors span half of 1280, which is 640, so a width of 700 needs a sizeDelta of 60.
    // Vertically the anchors coincide and the delta is the height itself. The screen size is
    // passed because the span depends on it.
    rect.SetSize({700, 30}, {1280, 720});
    EXPECT_EQ(rect.sizeDelta, (Vec2{60, 30}));
    ExpectRect(rect.ScreenRect({1280, 720}), {290, 345, 700, 30});
}

TEST(CanvasScale, EachModeGivesItsFactor) {
    struct Case {
        engine::Canvas::ScaleMode mode;
        float match;
        Vec2 screen;
        float factor;
    };
    using Mode = engine::Canvas::ScaleMode;
    // On 2560 x 720 the width ratio to the default reference is 2 and the height ratio 1. Expand
    // takes the smaller and Shrink the larger; matching goes from width at 0 to height at 1. Half
    // way it gives the square root of 2, not 1.5, because the blend is geometric.
    const Case cases[] = {
        {Mode::Expand, 0, {1280, 720}, 1},        {Mode::Expand, 0, {2560, 720}, 1},
        {Mode::Expand, 0, {1280, 1440}, 1},       {Mode::Shrink, 0, {2560, 720}, 2},
        {Mode::MatchWidthOrHeight, 0, {2560, 720}, 2}, {Mode::MatchWidthOrHeight, 1, {2560, 720}, 1},
        {Mode::MatchWidthOrHeight, 0.5f, {2560, 720}, std::sqrt(2.0f)},
        {Mode::ConstantPixelSize, 0, {2560, 720}, 3},
    };
    for (const Case& c : cases) {
        test_support::InstalledWorld world;
        auto& canvas = world.CreateObject("Canvas").AddComponent<engine::Canvas>();
        canvas.scaleMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        // Set in every case, so the modes other than ConstantPixelSize also show that they ignore
        // it.
        canvas.scaleFactor = 3;
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.factor, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " match " << c.match << " screen " << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(RectTransforms, TheQuadTurnsAboutEachLevelsPivot) {
    // A knob 100 right of a centred hub; turning the hub by 90 degrees (counterclockwise on
    // screen) carries the knob above it and turns it too.
    auto& hub = world.CreateObject("Hub", &canvas.transform()).AddComponent<RectTransform>();
    // Without a size the hub is a single point at the screen centre (640, 360), and the knob is
    // centred at (740, 360).
    hub.sizeDelta = {0, 0};
    auto& knob = world.CreateObject("Knob", &hub.transform()).AddComponent<RectTransform>();
    knob.anchoredPosition = {100, 0};
    knob.sizeDelta = {20, 10};
    auto corners = knob.ScreenQuad({1280, 720});
    EXPECT_NEAR(corners[0].x, 730, 1e-3f);  // unturned: top-left
    EXPECT_NEAR(corners[0].y, 355, 1e-3f);

    // From the knob's centre its top-left corner lies at (-10, 5) with y up. A quarter turn makes
    // that (-5, -10), which on screen is 5 left of and 10 below the new centre (640, 260).
    hub.transform().SetLocalEulerAngles({0, 0, 90});
    corners = knob.ScreenQuad({1280, 720});
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 260, 1e-3f);
    // The knob's top-left corner, turned a quarter counterclockwise, is now its bottom-left.
    EXPECT_NEAR(corners[0].x, 635, 1e-3f);
    EXPECT_NEAR(corners[0].y, 270, 1e-3f);

    // Turning back by the knob's own -90 leaves it upright above the hub.
    knob.transform().SetLocalEulerAngles({0, 0, -90});
    corners = knob.ScreenQuad({1280, 720});
    EXPECT_NEAR(corners[0].x, 630, 1e-3f);
    EXPECT_NEAR(corners[0].y, 255, 1e-3f);
    // The rect used for taps ignores turning.
    ExpectRect(knob.ScreenRect({1280, 720}), {730, 355, 20, 10});
}

TEST(RectTransformWithoutCanvas, LaysOutOnTheWholeScreenAtScaleOne) {
    test_support::InstalledWorld world;
    auto& rect = world.CreateObject("Loose").AddComponent<RectTransform>();
    // Anchored to the top-left corner, the rect starts at pixel (0, 0) only if the 800 x 600
    // screen itself stands in for the parent.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.sizeDelta = {10, 10};
    ExpectRect(rect.ScreenRect({800, 600}), {0, 0, 10, 10});
    EXPECT_EQ(rect.canvas(), nullptr);
}

} // namespace
