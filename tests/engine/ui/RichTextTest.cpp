#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Text.h"

namespace engine {
// Failure messages show runs as [size "text"].
void PrintTo(const TextRun& run, std::ostream* out) { *out << "[" << run.fontSize << " \"" << run.text << "\"]"; }
} // namespace engine

namespace {

using engine::TextRun;
using Runs = std::vector<TextRun>;

TEST(RichText, SizeMarkupSplitsTextIntoRuns) {
    struct Case {
        const char* text;
        Runs runs;
    };
    const Case cases[] = {
        {"<size=35>42%</size>", {{"42%", 35}}},
        {"Loading <size=35>42%</size> done", {{"Loading ", 14}, {"42%", 35}, {" done", 14}}},
        {"a<size=20>b<size=30>c</size>d</size>e", {{"a", 14}, {"b", 20}, {"c", 30}, {"d", 20}, {"e", 14}}},
        {"<size=20>open to the end", {{"open to the end", 20}}},
        {"<size=14>same</size> size", {{"same size", 14}}},
        {"<size=35></size>", {}},
        {"", {}},
        {"two\n<size=20>lines</size>", {{"two\n", 14}, {"lines", 20}}},
        // Not well formed: kept as written.
        {"</size>x", {{"</size>x", 14}}},
        {"<size=abc>x", {{"<size=abc>x", 14}}},
        {"<size=0>x", {{"<size=0>x", 14}}},
        {"<size=-3>x", {{"<size=-3>x", 14}}},
        {"<size=35x", {{"<size=35x", 14}}},
        {"<b>bold</b> 1 < 2", {{"<b>bold</b> 1 < 2", 14}}},
        {"<size=99999999999>x", {{"<size=99999999999>x", 14}}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ParseRichText(c.text, 14), c.runs) << c.text;
    // Parsed into a list that still holds the runs of the case before (more of them, or fewer),
    // the result is the same.
    Runs reused{{"left over from before", 50}, {"and more", 60}, {"", 70}, {"x", 80}, {"y", 90}, {"z", 10}};
    for (const Case& c : cases) {
        engine::ParseRichText(c.text, 14, reused);
        EXPECT_EQ(reused, c.runs) << c.text;
    }
}

TEST(RichText, TextWidgetsParseOnlyWhenRichTextIsOn) {
    engine::Text text;
    text.text = "<size=35>100%</size>";
    text.fontSize = 20;
    EXPECT_EQ(text.Runs(), (Runs{{"100%", 35}}));
    text.richText = false;
    EXPECT_EQ(text.Runs(), (Runs{{"<size=35>100%</size>", 20}}));
}

} // namespace
