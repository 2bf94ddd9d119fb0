// Drawn pixels of the flat overlay: fills and text.
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

using engine::Color;
using engine::Fill;
using engine::FillMethod;
using engine::Quad2D;
using render_test::GlFixture;
using render_test::IsBlack;
using render_test::PixelAt;

// Draws overlay quads, partial fills and text into a hidden window and judges them by the pixels
// read back. Each test fills frame_.overlay, calls DrawAndCapture and then samples single pixels
// or counts lit ones inside and outside a rectangle. Overlay coordinates are used directly as
// pixel coordinates with the origin at the top left. The background is black, so a pixel that is
// not nearly black was drawn by the overlay.
class OverlayTest : public GlFixture {
protected:
    /// Lit pixels inside and outside the rectangle (x, y, w, h; top-left origin).
    struct Count {
        int inside = 0;
        int outside = 0;
    };
    // The rectangle includes its left and top edges but not x + w and y + h, so neighbouring
    // rectangles share no pixel. Nearly black pixels, with all channels under 8, count as unlit.
    static Count CountLit(const engine::Texture& image, int x, int y, int w, int h) {
        Count count;
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px) {
                if (IsBlack(PixelAt(image, px, py))) continue;
                const bool in = px >= x && px < x + w && py >= y && py < y + h;
                (in ? count.inside : count.outside)++;
            }
        return count;
    }
};

TEST_F(OverlayTest, RadialFillOfHalfCoversHalfTheCircle) {
    // Clockwise from the bottom: the left half.
    frame_.overlay.AddFilledQuad(Quad2D::FromRect(30, 10, 100, 100), Color::White(), nullptr, {0, 0, 1, 1},
                                 Fill{FillMethod::Radial360, 0.5f, 0, true});
    const engine::Texture image = DrawAndCapture();
    const Count left = CountLit(image, 30, 10, 50, 100);
    const Count all = CountLit(image, 30, 10, 100, 100);
    // Half of the 100 x 100 square is 5000 pixels; the 150 allows for pixels along the cut.
    EXPECT_NEAR(all.inside, 5000, 150);
    EXPECT_EQ(all.outside, 0);
    // The left half alone holds the same number of pixels, so the fill lies on that side and not
    // merely has the right area.
    EXPECT_NEAR(left.inside, 5000, 150);
    EXPECT_FALSE(IsBlack(PixelAt(image, 40, 60)));
    EXPECT_TRUE(IsBlack(PixelAt(image, 120, 60)));
}

TEST_F(OverlayTest, QuarterRadialFillFromTheBottomCoversTheLowerLeftQuarter) {
    frame_.overlay.AddFilledQuad(Quad2D::FromRect(30, 10, 100, 100), Color::White(), nullptr, {0, 0, 1, 1},
                                 Fill{FillMethod::Radial360, 0.25f, 0, true});
    const engine::Texture image = DrawAndCapture();
    // A quarter is 50 x 50 = 2500 pixels, counted in the lower left part from x = 30 and y = 60.
    EXPECT_NEAR(CountLit(image, 30, 60, 50, 50).inside, 2500, 100);
    EXPECT_TRUE(IsBlack(PixelAt(image, 40, 20)));   // upper left
    EXPECT_TRUE(IsBlack(PixelAt(image, 120, 100))); // lower right
}

TEST_F(OverlayTest, TextDrawsInsideItsRectangleOnly) {
    auto font = engine::Font::Default();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    struct Case {
        const char* text;
        engine::TextAlignment alignment;
        int size;
    };
    const Case cases[] = {
        {"Hello", engine::TextAlignment::UpperLeft, 20},
        {"Centred", engine::TextAlignment::MiddleCenter, 16},
        {"a long text that must wrap over several lines and lose what does not fit", engine::TextAlignment::LowerRight, 14},
        {"<size=40>BIG</size> small", engine::TextAlignment::MiddleLeft, 12},
        {"Too tall for the box", engine::TextAlignment::MiddleCenter, 70},  // shows, clipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::TextLayout layout;
        engine::TextStyle style;
        style.fontSize = c.size;
        style.alignment = c.alignment;
        // The layout box has the same size as the quad below, so text that spills out of the box
        // would show up in the outside count.
        layout.Build(*font, c.text, {100, 60}, style);
        // The cases share one frame, so the text of the previous case has to go before the next is
        // counted.
        frame_.overlay.Clear();
        frame_.overlay.AddText(Quad2D::FromRect(30, 30, 100, 60), layout, Color::White());
        const Count count = CountLit(DrawAndCapture(), 30, 30, 100, 60);
        // A lower limit, so that an empty drawing cannot pass just because nothing lies outside.
        EXPECT_GT(count.inside, 30);
        EXPECT_EQ(count.outside, 0);
    }
}

TEST_F(OverlayTest, LaterItemsCoverEarlierOnesAndAlphaBlends) {
    frame_.overlay.AddQuad(Quad2D::FromRect(0, 0, 80, 80), Color::Red());
    frame_.overlay.AddQuad(Quad2D::FromRect(20, 20, 80, 80), Color{0, 0, 1, 0.5f});
    const engine::Texture image = DrawAndCapture();
    const auto under = PixelAt(image, 10, 10);
    const auto both = PixelAt(image, 50, 50);
    EXPECT_EQ(under.r, 255);
    // Half-transparent blue over red gives 0.5 x 255 = 127.5 in both channels, 128 after rounding.
    EXPECT_NEAR(both.r, 128, 2);
    EXPECT_NEAR(both.b, 128, 2);
}
