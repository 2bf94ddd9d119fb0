#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

/// Angle in degrees (about the quad's centre, counter-clockwise from +s) where a radial fill starts.
float RadialStartAngle(int origin) {
    switch (origin) {
    case 1: return 0;     // right
    case 2: return 90;    // top
    case 3: return 180;   // left
    default: return -90;  // bottom
    }
}

/// Where the ray from the centre at `degrees` leaves the unit square, in (s, t).
Vec2 SquareEdgePoint(float degrees) {
    const float a = degrees * math::kDeg2Rad;
    const Vec2 dir{std::cos(a), std::sin(a)};
    const float reach = std::max(std::fabs(dir.x), std::fabs(dir.y));
    return Vec2{0.5f} + dir * (0.5f / reach);
}

} // namespace

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void DrawList2D::UseTexture(const Texture* texture) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
}

void DrawList2D::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
    batches_.back().indexCount += 3;
}

std::uint32_t DrawList2D::AddVertex(const Vec2& position, const Vec2& texcoord, const Color& color) {
    vertices_.push_back({position, texcoord, color});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

std::uint32_t DrawList2D::AddPoint(const Quad2D& quad, Vec2 st, const Color& color, const Vec4& uv) {
    // uv.y is the top row, uv.w the bottom one; t runs bottom to top.
    return AddVertex(quad.At(st.x, st.y), Vec2{uv.x + (uv.z - uv.x) * st.x, uv.w + (uv.y - uv.w) * st.y}, color);
}

void DrawList2D::AddTriangles(const std::vector<Vertex2D>& vertices, const std::vector<std::uint32_t>& indices) {
    UseTexture(nullptr);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        AddTriangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
}

void DrawList2D::AddQuad(const Quad2D& quad, const Color& color, const Texture* texture, const Vec4& uv) {
    UseTexture(texture);
    std::uint32_t a = AddPoint(quad, {0, 0}, color, uv);
    AddPoint(quad, {1, 0}, color, uv);
    AddPoint(quad, {1, 1}, color, uv);
    AddPoint(quad, {0, 1}, color, uv);
    AddTriangle(a, a + 1, a + 2);
    AddTriangle(a, a + 2, a + 3);
}

void DrawList2D::AddFilledQuad(const Quad2D& quad, const Color& color, const Texture* texture, const Vec4& uv,
                               const Fill& fill) {
    const float amount = math::Clamp01(fill.amount);
    if (amount <= 0) return;
    if (amount >= 1) {
        AddQuad(quad, color, texture, uv);
        return;
    }
    UseTexture(texture);
    if (fill.method != FillMethod::Radial360) {
        // The shown part is a smaller rectangle of the quad's frame.
        Vec2 from{0, 0}, to{1, 1};
        float& low = fill.method == FillMethod::Horizontal ? from.x : from.y;
        float& high = fill.method == FillMethod::Horizontal ? to.x : to.y;
        if (fill.origin == 0)
            high = amount;
        else
            low = 1 - amount;
        std::uint32_t a = AddPoint(quad, from, color, uv);
        AddPoint(quad, {to.x, from.y}, color, uv);
        AddPoint(quad, to, color, uv);
        AddPoint(quad, {from.x, to.y}, color, uv);
        AddTriangle(a, a + 1, a + 2);
        AddTriangle(a, a + 2, a + 3);
        return;
    }
    // A fan from the centre over the square's edge: the start point, the corners the sweep
    // passes, the end point.
    const float direction = fill.clockwise ? -1.0f : 1.0f;
    const float start = RadialStartAngle(fill.origin);
    const float sweep = 360.0f * amount;
    // Distances along the sweep to each corner; corners it does not reach sort last.
    constexpr float kNever = 1000.0f;
    std::array<float, 4> passed{};
    const std::array<float, 4> corners{45.0f, 135.0f, 225.0f, 315.0f};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const float along = std::fmod((corners[k] - start) * direction + 720.0f, 360.0f);
        passed[k] = along > 0 && along < sweep ? along : kNever;
    }
    std::sort(passed.begin(), passed.end());
    const std::uint32_t centre = AddPoint(quad, {0.5f, 0.5f}, color, uv);
    std::uint32_t previous = AddPoint(quad, SquareEdgePoint(start), color, uv);
    auto sweepTo = [&](float along) {
        const std::uint32_t next = AddPoint(quad, SquareEdgePoint(start + direction * along), color, uv);
        AddTriangle(centre, previous, next);
        previous = next;
    };
    for (float along : passed)
        if (along < kNever) sweepTo(along);
    sweepTo(sweep);
}

void DrawList2D::AddText(const Quad2D& quad, const TextLayout& layout, const Color& color) {
    const Vec2 size = layout.rectSize();
    if (size.x <= 0 || size.y <= 0) return;
    for (const PlacedGlyph& glyph : layout.glyphs()) {
        // Clipped to the rectangle, the texture cut to match: no ink outside the text's box.
        const Vec2 min = glm::max(glyph.min, Vec2{0});
        const Vec2 max = glm::min(glyph.max, size);
        if (min.x >= max.x || min.y >= max.y) continue;
        const Vec2 span = glyph.max - glyph.min;
        const Vec4& g = glyph.uv;
        const Vec2 uvMin{g.x + (g.z - g.x) * (min.x - glyph.min.x) / span.x, g.y + (g.w - g.y) * (min.y - glyph.min.y) / span.y};
        const Vec2 uvMax{g.x + (g.z - g.x) * (max.x - glyph.min.x) / span.x, g.y + (g.w - g.y) * (max.y - glyph.min.y) / span.y};
        UseTexture(glyph.page);
        // Layout space has y down from the rectangle's top; the quad frame has t up from its bottom.
        const Vec2 lo{min.x / size.x, 1 - max.y / size.y};
        const Vec2 hi{max.x / size.x, 1 - min.y / size.y};
        std::uint32_t a = AddVertex(quad.At(lo.x, lo.y), {uvMin.x, uvMax.y}, color);
        AddVertex(quad.At(hi.x, lo.y), {uvMax.x, uvMax.y}, color);
        AddVertex(quad.At(hi.x, hi.y), {uvMax.x, uvMin.y}, color);
        AddVertex(quad.At(lo.x, hi.y), {uvMin.x, uvMin.y}, color);
        AddTriangle(a, a + 1, a + 2);
        AddTriangle(a, a + 2, a + 3);
    }
}

} // namespace engine
