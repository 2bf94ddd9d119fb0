/*
 * Checks how text becomes placed glyphs and lines: markup sizes, alignment, wrapping, dropped
 * lines, scaling and decoding. The tests share one default font from the fixture, lay a string out
 * in a rectangle and then measure the glyph boxes, the line count or the extent. Sizes are
 * compared as ratios or with a tolerance, because glyph boxes follow the font's real shapes. The
 * decoding tests compare texture coordinates instead, which tell whether two characters draw the
 * same picture.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RichText.h"

using engine::Font;
using engine::TextAlignment;
using engine::TextLayout;
using engine::TextStyle;
using engine::Vec2;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests may dereference font_
    // without checking it.
    void SetUp() override {
        font_ = Font::Default();
        if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    /// Bounding box of all placed glyphs.
    static std::pair<Vec2, Vec2> InkBox(const TextLayout& layout) {
        // Starts inside out so that the first glyph sets both corners; a layout without glyphs
        // gives back this inverted box.
        Vec2 lo{1e9f}, hi{-1e9f};
        for (const auto& g : layout.glyphs()) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        return {lo, hi};
    }
    std::shared_ptr<Font> font_;
};

} // namespace

TEST_F(TextLayoutTest, SizeMarkupMakesBiggerGlyphs) {
    TextLayout plain, big;
    TextStyle style;
    style.fontSize = 20;
    plain.Build(*font_, "H", {200, 200}, style);
    big.Build(*font_, "<size=40>H</size>", {200, 200}, style);
    ASSERT_EQ(plain.glyphs().size(), 1u);
    ASSERT_EQ(big.glyphs().size(), 1u);
    const float plainHeight = plain.glyphs()[0].max.y - plain.glyphs()[0].min.y;
    const float bigHeight = big.glyphs()[0].max.y - big.glyphs()[0].min.y;
    EXPECT_NEAR(bigHeight / plainHeight, 2.0f, 0.15f);
    EXPECT_NEAR(plainHeight, 20 * 0.73f, 2.0f) << "a capital is about 0.73 em in this font";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInTheRectangle) {
    const Vec2 rect{200, 100};
    struct Case {
        TextAlignment anchor;
        float expectX;  // ink centre as a fraction of the width
        float expectY;
    };
    // The expected fractions are 0 for left or top, 0.5 for the middle and 1 for right or bottom.
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 0},      {TextAlignment::MiddleCenter, 0.5f, 0.5f},
        {TextAlignment::LowerRight, 1, 1},     {TextAlignment::UpperCenter, 0.5f, 0},
        {TextAlignment::MiddleRight, 1, 0.5f}, {TextAlignment::LowerLeft, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayout layout;
        TextStyle style;
        style.fontSize = 20;
        style.alignment = c.anchor;
        layout.Build(*font_, "Wide", rect, style);
        auto [lo, hi] = InkBox(layout);
        // Ink sits inside the rectangle, against the aligned edges.
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.x, rect.x);
        EXPECT_LE(hi.y, rect.y);
        // Slack is the room the ink leaves free, and the alignment decides how much of it comes
        // first: ink 60 wide in 200 leaves 140, so centred text starts at 70. The vertical
        // tolerance is wider because lines are placed by their full height, while "Wide" has no
        // descender to fill it.
        const float slackX = rect.x - (hi.x - lo.x);
        const float slackY = rect.y - (hi.y - lo.y);
        EXPECT_NEAR(lo.x, slackX * c.expectX, 4.0f);
        EXPECT_NEAR(lo.y, slackY * c.expectY, 8.0f);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndDropsLinesThatDoNotFit) {
    TextStyle style;
    style.fontSize = 16;
    TextLayout layout;
    // A height of 1000 leaves room for every line, so only the width of 80 shapes this layout and
    // its line count can serve as the full count later.
    layout.Build(*font_, "one two three four five six seven eight nine ten", {80, 1000}, style);
    EXPECT_GT(layout.lineCount(), 3);
    EXPECT_LE(layout.extent().x, 80);
    auto [lo, hi] = InkBox(layout);
    EXPECT_LE(hi.x, 80);

    const int allLines = layout.lineCount();
    const float lineHeight = font_->metrics(16).lineHeight();
    // Two and a half lines of room: the third line would end at 3 line heights, so it is dropped
    // whole rather than shown in part.
    layout.Build(*font_, "one two three four five six seven eight nine ten", {80, lineHeight * 2.5f}, style);
    EXPECT_EQ(layout.lineCount(), 2);
    std::tie(lo, hi) = InkBox(layout);
    EXPECT_LE(hi.y, lineHeight * 2.5f);

    // Even a box lower than one line keeps the first line (the drawing clips it).
    layout.Build(*font_, "one two three four five six seven eight nine ten", {80, lineHeight * 0.5f}, style);
    EXPECT_EQ(layout.lineCount(), 1);

    // Without truncation the same low box keeps all the lines, running past its bottom.
    style.truncate = false;
    layout.Build(*font_, "one two three four five six seven eight nine ten", {80, lineHeight * 2.5f}, style);
    EXPECT_EQ(layout.lineCount(), allLines);

    // With wrapping off the spaces no longer break the line, so it grows wider than the rectangle.
    style.wrap = false;
    layout.Build(*font_, "one two three four five six", {80, 100}, style);
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_GT(layout.extent().x, 80);
}

TEST_F(TextLayoutTest, RunsAreScaledToPixels) {
    // Interface texts come as runs in canvas units; at scale 2 they draw twice as big.
    TextLayout once, twice;
    TextStyle style;
    once.Build(*font_, std::vector<engine::TextRun>{{"H", 20}}, {400, 400}, style, 1);
    twice.Build(*font_, std::vector<engine::TextRun>{{"H", 20}}, {400, 400}, style, 2);
    ASSERT_EQ(once.glyphs().size(), 1u);
    ASSERT_EQ(twice.glyphs().size(), 1u);
    EXPECT_NEAR((twice.glyphs()[0].max.y - twice.glyphs()[0].min.y) / (once.glyphs()[0].max.y - once.glyphs()[0].min.y), 2.0f, 0.15f);

    // Markup off: the tags are text.
    style.richText = false;
    style.fontSize = 12;
    once.Build(*font_, "<size=30>x</size>", {400, 400}, style);
    // The opening tag has 9 characters, the x is 1 and the closing tag has 7, which makes 17
    // glyphs.
    EXPECT_EQ(once.glyphs().size(), 17u);
}

TEST_F(TextLayoutTest, DecodesUtf8AndDrawsUnknownCharactersAsQuestionMarks) {
    TextLayout layout, expected;
    TextStyle style;
    layout.Build(*font_, "\xC3\xA9\xE2\x82\xAC\xFFz", {400, 400}, style);  // e-acute, euro sign, a broken byte, z
    expected.Build(*font_, "\xC3\xA9??z", {400, 400}, style);
    // Seven bytes make four glyphs: the two-byte and three-byte sequences count as one character
    // each, and the broken byte takes up one without swallowing the z.
    ASSERT_EQ(layout.glyphs().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(layout.glyphs()[i].uv, expected.glyphs()[i].uv) << i;
}

TEST_F(TextLayoutTest, TypographicPunctuationDrawsItsOwnGlyphs) {
    // A failure reason ends in an ellipsis ("...the Civilian\u2026!"): it must not read "?!".
    const Font::Glyph& unknown = font_->GetGlyph(24, U'?');
    for (const char32_t c : {U'\u2026', U'\u2014', U'\u2013', U'\u2019', U'\u201C', U'\u2022'}) {
        const Font::Glyph& g = font_->GetGlyph(24, c);
        EXPECT_NE(g.uv, unknown.uv) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GT(g.size.x, 0) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GT(g.advance, 0) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_NE(font_->GetGlyph(24, U'\u2026').uv, font_->GetGlyph(24, U'.').uv) << "one glyph, not a full stop";
    EXPECT_EQ(font_->GetGlyph(24, U'\u2028').uv, unknown.uv) << "just past the covered punctuation";
}

TEST_F(TextLayoutTest, NewlinesBreakAndLongWordsSplit) {
    TextStyle style;
    style.fontSize = 16;
    TextLayout layout;
    // The empty line between b and c counts as a line, but newlines place no glyphs: four lines,
    // three glyphs.
    layout.Build(*font_, "a\nb\n\nc", {300, 300}, style);
    EXPECT_EQ(layout.lineCount(), 4);
    EXPECT_EQ(layout.glyphs().size(), 3u);
    // There is no space to break at, so the word itself has to be split to stay within 60.
    layout.Build(*font_, "Supercalifragilisticexpialidocious", {60, 300}, style);
    EXPECT_GT(layout.lineCount(), 2);
    EXPECT_LE(layout.extent().x, 60);
}
