/*
 * Checks the triangles, texture coordinates and batches that DrawList2D builds, working on its
 * vertex and index lists without drawing anything. Small helpers walk the indices three at a time
 * to get the area, the centre of mass, or whether a point is covered. Partial fills are first held
 * against areas and centres worked out by hand, then sampled on a grid against the interface's own
 * fill rule, so that what is drawn and what counts as filled agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

using engine::Color;
using engine::DrawList2D;
using engine::Fill;
using engine::FillMethod;
using engine::Quad2D;
using engine::Vec2;

namespace {

// Sums half the absolute cross product of each triangle, so winding does not matter. Overlapping
// triangles count twice, which makes an overlap show up as too large an area.
float Area(const DrawList2D& list) {
    float area = 0;
    const auto& v = list.vertices();
    const auto& i = list.indices();
    for (std::size_t t = 0; t < i.size(); t += 3) {
        const Vec2 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

/// Centre of mass of the filled part.
Vec2 Centroid(const DrawList2D& list) {
    Vec2 sum{0};
    float area = 0;
    const auto& v = list.vertices();
    const auto& i = list.indices();
    for (std::size_t t = 0; t < i.size(); t += 3) {
        const Vec2 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        const float part = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        // Each triangle's centre is the mean of its corners, weighted by its area, so the result
        // does not depend on how the shape was split into triangles.
        sum += (a + b + c) / 3.0f * part;
        area += part;
    }
    // An empty list has no area to divide by and gives the origin.
    return area > 0 ? sum / area : Vec2{0};
}

} // namespace

TEST(DrawList2D, FillsCoverTheirAmountOfTheQuadOnTheOriginSide) {
    // A 100 x 100 square at (0, 0); screen y grows downwards.
    struct Case {
        const char* name;
        Fill fill;
        float area;
        Vec2 centroid;
    };
    // Radial origins 0, 1 and 2 are bottom, right and top. The eighth from the bottom is the
    // triangle (50, 50), (50, 100), (0, 100): area 1250, centre (100 / 3, 250 / 3). Three quarters
    // lack only the bottom-right quarter, so each centre coordinate is (50 * 10000 - 75 * 2500) /
    // 7500 = 41.67.
    const Case cases[] = {
        {"horizontal from left", {FillMethod::Horizontal, 0.3f, 0, true}, 3000, {15, 50}},
        {"horizontal from right", {FillMethod::Horizontal, 0.3f, 1, true}, 3000, {85, 50}},
        {"vertical from bottom", {FillMethod::Vertical, 0.25f, 0, true}, 2500, {50, 87.5f}},
        {"vertical from top", {FillMethod::Vertical, 0.25f, 1, true}, 2500, {50, 12.5f}},
        {"radial half clockwise from bottom", {FillMethod::Radial360, 0.5f, 0, true}, 5000, {25, 50}},
        {"radial half anticlockwise from bottom", {FillMethod::Radial360, 0.5f, 0, false}, 5000, {75, 50}},
        {"radial half clockwise from top", {FillMethod::Radial360, 0.5f, 2, true}, 5000, {75, 50}},
        {"radial quarter clockwise from right", {FillMethod::Radial360, 0.25f, 1, true}, 2500, {75, 75}},
        {"radial three quarters", {FillMethod::Radial360, 0.75f, 0, true}, 7500, {41.67f, 41.67f}},
        {"radial eighth", {FillMethod::Radial360, 0.125f, 0, true}, 1250, {33.3f, 83.3f}},
        {"nothing", {FillMethod::Radial360, 0, 0, true}, 0, {0, 0}},
        {"clamped above one", {FillMethod::Vertical, 3, 0, true}, 10000, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList2D list;
        list.AddFilledQuad(Quad2D::FromRect(0, 0, 100, 100), Color::White(), nullptr, {0, 0, 1, 1}, c.fill);
        EXPECT_NEAR(Area(list), c.area, 1.0f);
        // With nothing drawn there is no centre to compare.
        if (c.area > 0) {
            const Vec2 centroid = Centroid(list);
            EXPECT_NEAR(centroid.x, c.centroid.x, 0.5f);
            EXPECT_NEAR(centroid.y, c.centroid.y, 0.5f);
        }
    }
}

TEST(DrawList2D, FilledImageIsCutNotSqueezed) {
    DrawList2D list;
    list.AddFilledQuad(Quad2D::FromRect(0, 0, 100, 100), Color::White(), nullptr, {0, 0, 1, 1},
                       {FillMethod::Horizontal, 0.5f, 0, true});
    // Texture coordinates must follow position: the cut edge at x = 50 has u = 0.5. A squeezed
    // image would reach u = 1 there.
    for (const auto& v : list.vertices()) EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f);
    for (const auto& v : list.vertices()) EXPECT_NEAR(v.uv.y, v.position.y / 100.0f, 1e-5f);
}

TEST(DrawList2D, BatchesBreakOnlyWhereTheTextureChanges) {
    DrawList2D list;
    engine::Texture a(2, 2), b(2, 2);
    list.AddQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), &a);
    list.AddQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), &a);
    list.AddQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), &b);
    // Texture a comes back after b, but it may not join the first batch: that would draw this quad
    // before b's and change what lies on top.
    list.AddQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), &a);
    ASSERT_EQ(list.batches().size(), 3u);
    // Two quads of six indices each share the first batch, so the next one starts at index 12.
    EXPECT_EQ(list.batches()[0].indexCount, 12u);
    EXPECT_EQ(list.batches()[1].firstIndex, 12u);
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.batches().empty());
}

namespace {
// A point is inside when it lies on the same side of all three edges. Both signs are accepted, so
// either winding works, and a point exactly on an edge counts as inside.
bool InsideTriangles(const DrawList2D& list, Vec2 p) {
    const auto& v = list.vertices();
    const auto& i = list.indices();
    for (std::size_t t = 0; t < i.size(); t += 3) {
        const Vec2 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        const auto side = [](Vec2 p0, Vec2 p1, Vec2 q) { return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x); };
        const float d0 = side(a, b, p), d1 = side(b, c, p), d2 = side(c, a, p);
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
    }
    return false;
}
} // namespace

TEST(DrawList2D, FillGeometryAgreesWithTheInterfacesFillRule) {
    using Method = engine::Image::FillMethod;
    // Pairs the interface's fill method with the one for drawing, along with its number of
    // origins: two ends for a straight fill, four sides for a radial one.
    const struct {
        Method method;
        FillMethod drawn;
        int origins;
    } methods[] = {{Method::Horizontal, FillMethod::Horizontal, 2},
                   {Method::Vertical, FillMethod::Vertical, 2},
                   {Method::Radial360, FillMethod::Radial360, 4}};
    constexpr int kGrid = 40;  // cell centres: no sample on a half, quarter or tenth line
    for (const auto& m : methods)
        for (int origin = 0; origin < m.origins; ++origin)
            for (bool clockwise : {true, false})
                for (float amount : {0.1f, 0.3f, 0.5f, 0.62f, 0.9f}) {
                    DrawList2D list;
                    // A unit square makes positions equal to texture coordinates except for the
                    // flipped y, so one sample point serves both rules.
                    list.AddFilledQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), nullptr, {0, 0, 1, 1},
                                       Fill{m.drawn, amount, origin, clockwise});
                    int wrong = 0;
                    for (int i = 0; i < kGrid; ++i)
                        for (int j = 0; j < kGrid; ++j) {
                            const Vec2 uv{(i + 0.5f) / kGrid, (j + 0.5f) / kGrid};  // v up
                            const Vec2 screen{uv.x, 1 - uv.y};                     // y down
                            // Adds 1 wherever the two rules disagree. Counting over the 1600
                            // samples gives one expectation for each of the 80 combinations
                            // instead of one per point.
                            wrong += InsideTriangles(list, screen) != engine::Image::FillCovers(m.method, origin, clockwise, amount, uv);
                        }
                    EXPECT_EQ(wrong, 0) << "method " << static_cast<int>(m.method) << " origin " << origin << " clockwise "
                                        << clockwise << " amount " << amount;
                }
}
