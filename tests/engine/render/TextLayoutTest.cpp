#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

using engine::Font;
using engine::StyledChar;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextStyle;
using engine::Vec2;

namespace {

std::u32string Codes(const std::vector<StyledChar>& chars) {
    std::u32string s;
    for (const StyledChar& c : chars) s.push_back(c.code);
    return s;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = Font::Default();
        if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    /// Bounding box of all placed glyphs.
    static std::pair<Vec2, Vec2> InkBox(const TextLayout& layout) {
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

TEST(RichText, SizeTagsNestAndMalformedTagsStayText) {
    std::vector<StyledChar> out;
    engine::ParseRichText("a<size=35>b<size=10>c</size>d</size>e", 14, true, out);
    EXPECT_EQ(Codes(out), U"abcde");
    std::vector<int> sizes;
    for (const auto& c : out) sizes.push_back(c.size);
    EXPECT_EQ(sizes, (std::vector<int>{14, 35, 10, 35, 14}));

    const char* literal[] = {"<size=>x", "<size=abc>x", "</size>x", "<b>x", "<size=12x"};
    for (const char* text : literal) {
        out.clear();
        engine::ParseRichText(text, 14, true, out);
        std::u32string expected;
        for (const char* p = text; *p; ++p) expected.push_back(static_cast<char32_t>(*p));
        EXPECT_EQ(Codes(out), expected) << text;
    }
    out.clear();
    engine::ParseRichText("<size=35>x</size>", 14, false, out);
    EXPECT_EQ(out.size(), 17u) << "markup off: tags are text";
}

TEST(RichText, DecodesUtf8AndReplacesBrokenBytes) {
    std::vector<StyledChar> out;
    engine::ParseRichText("\xC3\xA9\xE2\x82\xAC\xFFz", 14, true, out);
    EXPECT_EQ(Codes(out), (std::u32string{0xE9, 0x20AC, 0xFFFD, U'z'}));
}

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
        TextAnchor anchor;
        float expectX;  // ink centre as a fraction of the width
        float expectY;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},      {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::LowerRight, 1, 1},     {TextAnchor::UpperCenter, 0.5f, 0},
        {TextAnchor::MiddleRight, 1, 0.5f}, {TextAnchor::LowerLeft, 0, 1},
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
    layout.Build(*font_, "one two three four five six seven eight nine ten", {80, 1000}, style);
    EXPECT_GT(layout.lineCount(), 3);
    EXPECT_LE(layout.extent().x, 80);
    auto [lo, hi] = InkBox(layout);
    EXPECT_LE(hi.x, 80);

    const int allLines = layout.lineCount();
    const float lineHeight = font_->metrics(16).lineHeight();
    layout.Build(*font_, "one two three four five six seven eight nine ten", {80, lineHeight * 2.5f}, style);
    EXPECT_EQ(layout.lineCount(), 2);
    std::tie(lo, hi) = InkBox(layout);
    EXPECT_LE(hi.y, lineHeight * 2.5f);

    style.truncate = false;
    layout.Build(*font_, "one two three four five six seven eight nine ten", {80, lineHeight * 2.5f}, style);
    EXPECT_EQ(layout.lineCount(), allLines);

    style.wrap = false;
    layout.Build(*font_, "one two three four five six", {80, 100}, style);
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_GT(layout.extent().x, 80);
}

TEST_F(TextLayoutTest, NewlinesBreakAndLongWordsSplit) {
    TextStyle style;
    style.fontSize = 16;
    TextLayout layout;
    layout.Build(*font_, "a\nb\n\nc", {300, 300}, style);
    EXPECT_EQ(layout.lineCount(), 4);
    EXPECT_EQ(layout.glyphs().size(), 3u);
    layout.Build(*font_, "Supercalifragilisticexpialidocious", {60, 300}, style);
    EXPECT_GT(layout.lineCount(), 2);
    EXPECT_LE(layout.extent().x, 60);
}
