#pragma once
// Flat drawing on top of the 3D view: coloured and textured quads, partial fills and text, in
// screen pixels with the origin at the top-left corner and y pointing down. Batched by texture
// in submission order (later items cover earlier ones).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;
class TextLayout;

/// A rectangle on screen, possibly turned: its corners in its own frame's order
/// (bottom-left, bottom-right, top-right, top-left), in screen pixels.
struct Quad2D {
    std::array<Vec2, 4> corners{};

    /// An upright rectangle whose top-left corner is at (x, y).
    static Quad2D FromRect(float x, float y, float width, float height) {
        return {{Vec2{x, y + height}, Vec2{x + width, y + height}, Vec2{x + width, y}, Vec2{x, y}}};
    }
    /// The point at (s, t) of the quad's own frame: s 0..1 left to right, t 0..1 bottom to top.
    Vec2 At(float s, float t) const { return corners[0] + (corners[1] - corners[0]) * s + (corners[3] - corners[0]) * t; }
};

/// How much of an image shows.
enum class FillMethod : std::uint8_t {
    Horizontal,  ///< origin 0 = from the left, 1 = from the right
    Vertical,    ///< origin 0 = from the bottom, 1 = from the top
    Radial360,   ///< a sweep about the centre; origin 0 = bottom, 1 = right, 2 = top, 3 = left
};

struct Fill {
    FillMethod method = FillMethod::Horizontal;
    /// Part shown, 0..1 (clamped).
    float amount = 1;
    int origin = 0;
    /// Radial sweeps only: the direction seen on screen.
    bool clockwise = true;
};

struct Vertex2D {
    Vec2 position{0};
    /// Texture coordinates, (0, 0) at the texture's top-left pixel.
    Vec2 uv{0};
    Color color;
};

/// A run of triangles sharing one texture (nullptr: plain colour).
struct Batch2D {
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList2D {
public:
    /// Empties the list; keeps its memory for the next frame.
    void Clear();

    /// The quad in `color` x the texture's `uv` rectangle (uMin, vMin, uMax, vMax; v = 0 at the top).
    void AddQuad(const Quad2D& quad, const Color& color, const Texture* texture = nullptr, const Vec4& uv = {0, 0, 1, 1});
    /// Only the filled part of the quad; the texture stays in place (it is cut, not squeezed).
    void AddFilledQuad(const Quad2D& quad, const Color& color, const Texture* texture, const Vec4& uv, const Fill& fill);
    /// Triangles of plain colour: `indices` count from the first of `vertices` (uv is ignored).
    void AddTriangles(const std::vector<Vertex2D>& vertices, const std::vector<std::uint32_t>& indices);
    /// Glyphs laid out for a rectangle of `quad`'s size, placed on `quad` and clipped to it.
    void AddText(const Quad2D& quad, const TextLayout& layout, const Color& color);

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Batch2D>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    std::uint32_t AddVertex(const Vec2& position, const Vec2& texcoord, const Color& color);
    /// A vertex at quad-frame point (s, t), textured by where it falls in `uv`.
    std::uint32_t AddPoint(const Quad2D& quad, Vec2 st, const Color& color, const Vec4& uv);
    void UseTexture(const Texture* texture);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch2D> batches_;
};

} // namespace engine
