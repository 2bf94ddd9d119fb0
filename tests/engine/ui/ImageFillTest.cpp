/*
 * Checks which points of an image its fill covers, first in the image's own 0..1 coordinates and
 * then in screen pixels. Radial fills are sampled on a grid and compared with a predicate for the
 * expected region, while linear fills are probed just either side of their edge. The last test
 * goes through an image placed on a canvas, where y runs downwards, whereas in the fill's
 * coordinates it runs upwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"

namespace {

using engine::Image;
using engine::Vec2;
using Method = Image::FillMethod;

// Has to stay even: with 40 the centres nearest the middle are 0.4875 and 0.5125, but with 41 one
// would be exactly 0.5.
constexpr int kGrid = 40;  // sample points at cell centres: none lies on a half or quarter line

// Counts the grid points inside the inscribed circle that the fill covers, and those of them
// for which `expected` disagrees.
struct Count {
    int inside = 0, covered = 0, wrong = 0;
};
Count Sample(Method method, int origin, bool clockwise, float amount, const std::function<bool(Vec2)>& expected) {
    Count c;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const Vec2 uv{(i + 0.5f) / kGrid, (j + 0.5f) / kGrid};
            const Vec2 d = uv - Vec2{0.5f, 0.5f};
            // 0.25 is the radius 0.5 squared. Points in the corners are left out of all three
            // counts.
            if (d.x * d.x + d.y * d.y > 0.25f) continue;
            ++c.inside;
            const bool covered = Image::FillCovers(method, origin, clockwise, amount, uv);
            c.covered += covered;
            c.wrong += covered != expected(uv);
        }
    return c;
}

TEST(ImageFill, RadialHalfCoversExactlyTheHalfOnTheFillsSide) {
    struct Case {
        const char* what;
        int origin;
        bool clockwise;
        std::function<bool(Vec2)> half;
    };
    const Case cases[] = {
        {"from the bottom, clockwise: the left half", 0, true, [](Vec2 uv) { return uv.x < 0.5f; }},
        {"from the bottom, counterclockwise: the right half", 0, false, [](Vec2 uv) { return uv.x > 0.5f; }},
        {"from the top, clockwise: the right half", 2, true, [](Vec2 uv) { return uv.x > 0.5f; }},
        {"from the right, clockwise: the lower half", 1, true, [](Vec2 uv) { return uv.y < 0.5f; }},
        {"from the left, clockwise: the upper half", 3, true, [](Vec2 uv) { return uv.y > 0.5f; }},
    };
    for (const Case& c : cases) {
        const Count n = Sample(Method::Radial360, c.origin, c.clockwise, 0.5f, c.half);
        // Multiplying keeps the comparison in whole numbers. The grid is symmetric about both
        // middle lines, so exactly half of the points lie on each side.
        EXPECT_EQ(n.covered * 2, n.inside) << c.what;
        EXPECT_EQ(n.wrong, 0) << c.what;
    }
}

TEST(ImageFill, RadialQuarterAndTheEnds) {
    // Clockwise from the bottom goes to the left first, so a quarter turn covers the lower left.
    const Count quarter = Sample(Method::Radial360, 0, true, 0.25f, [](Vec2 uv) { return uv.x < 0.5f && uv.y < 0.5f; });
    EXPECT_EQ(quarter.covered * 4, quarter.inside);
    EXPECT_EQ(quarter.wrong, 0);
    EXPECT_EQ(Sample(Method::Radial360, 0, true, 0, [](Vec2) { return false; }).wrong, 0);
    EXPECT_EQ(Sample(Method::Radial360, 0, true, 1, [](Vec2) { return true; }).wrong, 0);
    // The centre has no angle to compare with the fill, yet counts as covered even at 1%.
    EXPECT_TRUE(Image::FillCovers(Method::Radial360, 0, true, 0.01f, {0.5f, 0.5f}));  // the centre
}

TEST(ImageFill, LinearFillsFromEachOrigin) {
    struct Case {
        Method method;
        int origin;
        Vec2 in, out;
    };
    // With 0.3 filled, the edge lies at 0.3 from origin 0 and at 1 - 0.3 = 0.7 from origin 1. The
    // other coordinate swaps between 0.1 and 0.9 to show that it has no influence.
    const Case cases[] = {
        {Method::Horizontal, 0, {0.29f, 0.9f}, {0.31f, 0.1f}},
        {Method::Horizontal, 1, {0.71f, 0.1f}, {0.69f, 0.9f}},
        {Method::Vertical, 0, {0.9f, 0.29f}, {0.1f, 0.31f}},
        {Method::Vertical, 1, {0.1f, 0.71f}, {0.9f, 0.69f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Image::FillCovers(c.method, c.origin, true, 0.3f, c.in)) << static_cast<int>(c.method) << c.origin;
        EXPECT_FALSE(Image::FillCovers(c.method, c.origin, true, 0.3f, c.out)) << static_cast<int>(c.method) << c.origin;
    }
}

using ImageOnScreen = UiFixture;

TEST_F(ImageOnScreen, FillAmountClampsAndScreenPointsMapWithTheTopUp) {
    Image& bar = MakeImage(canvas, "Bar", 100, 100, 200, 100);
    bar.type = Image::Type::Filled;
    bar.fillMethod = Method::Vertical;
    bar.fillOrigin = 0;  // from the bottom
    bar.SetFillAmount(1.7f);
    EXPECT_EQ(bar.fillAmount(), 1);
    bar.SetFillAmount(-2);
    EXPECT_EQ(bar.fillAmount(), 0);
    // A quarter of the 100 pixel height is 25, so the fill covers screen y from 175 to 200.
    bar.SetFillAmount(0.25f);
    EXPECT_TRUE(bar.CoversScreenPoint({150, 190}));   // near the bottom edge
    EXPECT_FALSE(bar.CoversScreenPoint({150, 110}));  // near the top edge
    EXPECT_FALSE(bar.CoversScreenPoint({50, 190}));   // outside the rect

    // The fill amount is still 0.25, but a simple image ignores it: the point refused above now
    // counts.
    bar.type = Image::Type::Simple;
    EXPECT_TRUE(bar.CoversScreenPoint({150, 110}));
}

} // namespace
