/*
 * Runs a behaviour that draws a label in its LateUpdate, ticks the world, and reads back what the
 * world's label list holds after each frame. A label has to be drawn again every frame to stay.
 * The second test covers how an alignment turns into fractions of the rect.
 */
#include "tests/InstalledWorld.h"
#include "engine/ui/Labels.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace {

// Draws its score while `show` is on, the way game behaviours draw labels.
struct ScoreLabel : engine::Behaviour {
    bool show = true;
    int score = 0;
    void LateUpdate() override {
        if (!show) return;
        // The score goes up with each draw, so the text tells which frame a label came from.
        engine::Labels::Draw(world(), {20, 20, 300, 40}, "SCORE <size=35>" + std::to_string(++score) + "</size>",
                             {.fontSize = 20, .color = engine::Color::Black(),
                              .alignment = engine::TextAlignment::MiddleLeft});
    }
};

TEST(Labels, LastOneFrameAndKeepTheirRectTextAndStyle) {
    test_support::InstalledWorld world;
    auto& label = world.CreateObject("Score").AddComponent<ScoreLabel>();
    world.Tick(1.0 / 60);
    world.Tick(1.0 / 60);
    const engine::Labels* labels = engine::Labels::Find(world);
    ASSERT_NE(labels, nullptr);
    ASSERT_EQ(labels->items().size(), 1u);  // the first frame's label is gone
    const engine::Label& item = labels->items()[0];
    EXPECT_EQ(item.rect, (engine::Rect{20, 20, 300, 40}));
    // A 2 proves that this is the label of the second tick, not one left from the first.
    EXPECT_EQ(item.text, "SCORE <size=35>2</size>");
    EXPECT_EQ(item.style.color, engine::Color::Black());
    EXPECT_EQ(item.style.alignment, engine::TextAlignment::MiddleLeft);
    // Text outside the tag takes the style's size 20, the tagged part its own 35.
    const std::vector<engine::TextRun> runs = {{"SCORE ", 20}, {"2", 35}};
    EXPECT_EQ(item.Runs(), runs);

    label.show = false;
    world.Tick(1.0 / 60);
    EXPECT_TRUE(labels->items().empty());
}

// Vertical fractions count from the top: upper is 0, lower is 1.
TEST(TextAlignmentFractions, NinePositions) {
    using engine::TextAlignment;
    EXPECT_EQ(engine::HorizontalFraction(TextAlignment::UpperLeft), 0);
    EXPECT_EQ(engine::HorizontalFraction(TextAlignment::MiddleCenter), 0.5f);
    EXPECT_EQ(engine::HorizontalFraction(TextAlignment::LowerRight), 1);
    EXPECT_EQ(engine::VerticalFraction(TextAlignment::UpperRight), 0);
    EXPECT_EQ(engine::VerticalFraction(TextAlignment::MiddleLeft), 0.5f);
    EXPECT_EQ(engine::VerticalFraction(TextAlignment::LowerCenter), 1);
    EXPECT_EQ(engine::VerticalFraction(static_cast<TextAlignment>(12)), 0);  // out of range from a file
}

} // namespace
