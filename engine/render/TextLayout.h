#pragma once
// Places the glyphs of a text in a rectangle: runs of sizes (the interface's size markup), line
// breaks, word wrapping and the nine alignments. Pure CPU work: needs a Font, no GL.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

struct TextStyle {
    /// Em size in pixels of text outside any size markup; typical 14 to 40.
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Break lines at spaces (or inside a word longer than the width) to stay within the width.
    bool wrap = true;
    /// Leave out lines after the first that do not fit in the height (false: keep them all).
    bool truncate = true;
    /// Read <size=N>...</size> markup (string form of Build only); false shows tags as written.
    bool richText = true;
    /// Multiplies the line height.
    float lineSpacing = 1;
};

struct PlacedGlyph {
    /// Bitmap rectangle in the layout rectangle's space: pixels from its top-left corner, y down.
    Vec2 min{0};
    Vec2 max{0};
    Vec4 uv{0};
    const Texture* page = nullptr;
};

class TextLayout {
public:
    /// Lays out `runs` for a rectangle of `rectSize` pixels; each run's size times `scale` is its
    /// pixel size (style.fontSize is already in pixels). Keeps its memory between calls.
    void Build(Font& font, const std::vector<TextRun>& runs, Vec2 rectSize, const TextStyle& style, float scale = 1);
    /// The same for a plain string, split by size markup when style.richText.
    void Build(Font& font, std::string_view text, Vec2 rectSize, const TextStyle& style);

    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    Vec2 rectSize() const { return rectSize_; }
    /// Width of the widest line's ink and height of all placed lines, pixels.
    Vec2 extent() const { return extent_; }
    int lineCount() const { return lineCount_; }

private:
    /// One character with the pixel size it is drawn at.
    struct SizedChar {
        char32_t code = 0;
        int size = 0;
    };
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
    void Place(Font& font, const TextStyle& style);

    std::vector<SizedChar> chars_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextRun> scratchRuns_;
    Vec2 rectSize_{0};
    Vec2 extent_{0};
    int lineCount_ = 0;
};

} // namespace engine
