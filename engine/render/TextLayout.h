#pragma once
// Places the glyphs of a text in a rectangle: rich-text sizes ("<size=35>50%</size>"), line
// breaks, word wrapping and the nine alignments. Pure CPU work: needs a Font, no GL.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    /// Em size in pixels; typical 14 to 40.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Break lines at spaces (or inside a word longer than the width) to stay within the width.
    bool wrap = true;
    /// Leave out lines that do not fit in the height (false: let them run past it).
    bool truncate = true;
    /// Read <size=N>...</size> markup; false shows the tags as written.
    bool richText = true;
    /// Multiplies the line height.
    float lineSpacing = 1;
};

/// One character with the size it is drawn at.
struct StyledChar {
    char32_t code = 0;
    int size = 0;
};

/// Decodes UTF-8 and, when `rich`, applies <size=N> tags (nestable; a tag that does not parse
/// stays as text). Appends to `out`.
void ParseRichText(std::string_view utf8, int baseSize, bool rich, std::vector<StyledChar>& out);

struct PlacedGlyph {
    /// Bitmap rectangle in the layout rectangle's space: pixels from its top-left corner, y down.
    Vec2 min{0};
    Vec2 max{0};
    Vec4 uv{0};
    const Texture* page = nullptr;
};

class TextLayout {
public:
    /// Lays out `utf8` for a rectangle of `rectSize` pixels. Keeps its memory between calls.
    void Build(Font& font, std::string_view utf8, Vec2 rectSize, const TextStyle& style);

    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    Vec2 rectSize() const { return rectSize_; }
    /// Width of the widest line and height of all placed lines, pixels.
    Vec2 extent() const { return extent_; }
    int lineCount() const { return lineCount_; }

private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0;    // of the ink, pixels
        float inkLeft = 0;  // where the ink starts relative to the pen (0 or negative)
        float ascent = 0;
        float height = 0;
    };
    void BreakLines(Font& font, float maxWidth, bool wrap);
    void MeasureLine(Font& font, Line& line, float lineSpacing, int baseSize) const;

    std::vector<StyledChar> chars_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> glyphs_;
    Vec2 rectSize_{0};
    Vec2 extent_{0};
    int lineCount_ = 0;
};

} // namespace engine
