/*
 * Checks the points formula on its own through the static PointsFor, then the component in a
 * running world. AddScore updates the totals at once, but the labels are read only after a Tick,
 * which is when they are produced. The popup for the latest kill comes third, after SCORE and
 * BEST, and disappears after three seconds.
 */
#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/ui/Labels.h"
#include "engine/ui/UiSystem.h"
#include "game/damage/ScoreManager.h"

namespace {

struct ScoreCase {
    int score;
    float distance;
    int points;
};

class ScoreManagerPoints : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreManagerPoints, EveryTenUnitsAddTheBaseOnceMoreTimesTheRangeFactor) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(game::ScoreManager::PointsFor(c.score, c.distance), c.points);
}

// Points are (whole tens of distance + 1) * score * factor: 1200 units with a score of 50 give 121
// * 50 * 5 = 30250. The factor is 1 up to 500, 2 up to 1000, 5 up to 1500 and 10 beyond, each
// limit belonging to the lower range.
INSTANTIATE_TEST_SUITE_P(Ranges, ScoreManagerPoints,
                         ::testing::Values(ScoreCase{10, 0, 10}, ScoreCase{10, 9.9f, 10}, ScoreCase{10, 10, 20},
                                           ScoreCase{10, 500, 510},          // 500 is not beyond 500
                                           ScoreCase{10, 501, 51 * 10 * 2},  // beyond 500: x2
                                           ScoreCase{10, 1000, 101 * 10 * 2}, ScoreCase{10, 1001, 101 * 10 * 5},
                                           ScoreCase{50, 1200, 30250},  // a head kill at 1200 units
                                           ScoreCase{10, 1500, 151 * 10 * 5}, ScoreCase{10, 1501, 151 * 10 * 10}));

struct ScoreManagerTest : ::testing::Test {
    test_support::InstalledWorld world;
    game::ScoreManager& scores = world.CreateObject("Score").AddComponent<game::ScoreManager>();

    // Reads the labels of the latest frame in order, so comparing the whole list also catches an
    // extra or misplaced label.
    std::vector<std::string> LabelTexts() {
        std::vector<std::string> texts;
        for (const engine::Label& label : engine::Labels::Of(world).items()) texts.push_back(label.text);
        return texts;
    }
};

TEST_F(ScoreManagerTest, AKillAddsUpKeepsTheBestAndShowsForThreeSeconds) {
    world.Tick(1.0 / 60);
    scores.AddScore(10, 123.9f);
    scores.AddScore(10, 45);
    // 123.9 units hold 12 whole tens, so 13 * 10 = 130; 45 units give 5 * 10 = 50. The nearer
    // second kill replaces scorePlus and lastestDistance but leaves BestDistance alone.
    EXPECT_EQ(scores.Score, 130 + 50);
    EXPECT_EQ(scores.scorePlus, 50);
    EXPECT_FLOAT_EQ(scores.BestDistance, 123.9f);
    EXPECT_FLOAT_EQ(scores.lastestDistance, 45);
    EXPECT_TRUE(scores.showdistance);

    world.Tick(1.0 / 60);
    // Distances are cut to whole metres, not rounded: 123.9 shows as 123.
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"SCORE 180", "BEST 123 M.", "45 M.\n+50"}));

    for (int i = 0; i < 185; ++i) world.Tick(1.0 / 60);  // a little over 3 s
    EXPECT_FALSE(scores.showdistance);
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"SCORE 180", "BEST 123 M."}));
}

TEST_F(ScoreManagerTest, LabelsAreRimmedWhiteTextSizedToTheScreenAndThePopupClearsTheCrosshair) {
    for (const float height : {720.0f, 1440.0f}) {
        SCOPED_TRACE(height);
        // The layout is designed for a height of 720, so k is 1 and then 2, and the expected font
        // size is 34 and then 68.
        const float k = height / 720;
        world.screen().SetSize({height * 16 / 9, height});
        world.Tick(1.0 / 60);
        // A new kill in each round keeps the popup on screen, so there are three labels to
        // measure.
        scores.AddScore(10, 12);
        world.Tick(1.0 / 60);
        const auto& labels = engine::Labels::Of(world).items();
        ASSERT_EQ(labels.size(), 3u);
        for (const engine::Label& label : labels) {
            EXPECT_GT(label.style.color.r + label.style.color.g, 1.5f) << label.text << ": light text";
            EXPECT_GT(label.style.outlineColor.a, 0.5f) << label.text << ": with a dark rim";
            EXPECT_LT(label.style.outlineColor.r + label.style.outlineColor.g + label.style.outlineColor.b, 0.3f);
        }
        EXPECT_EQ(labels[0].text.rfind("SCORE ", 0), 0u);
        EXPECT_NEAR(labels[0].style.fontSize, 34 * k, 1);
        EXPECT_LT(labels[0].rect.yMax(), labels[1].rect.y + 1) << "SCORE above BEST, not over it";
        const engine::Rect popup = labels[2].rect;
        EXPECT_NEAR(popup.center().x, height * 16 / 9 / 2, 1) << "centred across";
        // At a height of 720 the popup must start below 360 + 24 = 384, and at 1440 below 720 + 48
        // = 768.
        EXPECT_GT(popup.y, height / 2 + 24 * k) << "below the crosshair";
        EXPECT_LT(popup.yMax(), height) << "on screen";
        EXPECT_EQ(labels[2].style.alignment, engine::TextAlignment::MiddleCenter);
    }
}

} // namespace
