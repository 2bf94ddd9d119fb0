#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::DrawList2D;
using engine::Fill;
using engine::FillMethod;
using engine::Quad2D;
using engine::Vec2;

namespace {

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
        sum += (a + b + c) / 3.0f * part;
        area += part;
    }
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
    for (const auto& v : list.vertices()) EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f);
    for (const auto& v : list.vertices()) EXPECT_NEAR(v.uv.y, v.position.y / 100.0f, 1e-5f);
}

TEST(DrawList2D, BatchesBreakOnlyWhereTheTextureChanges) {
    DrawList2D list;
    engine::Texture a(2, 2), b(2, 2);
    list.AddQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), &a);
    list.AddQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), &a);
    list.AddQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), &b);
    list.AddQuad(Quad2D::FromRect(0, 0, 1, 1), Color::White(), &a);
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].indexCount, 12u);
    EXPECT_EQ(list.batches()[1].firstIndex, 12u);
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.batches().empty());
}
