#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Decodes one UTF-8 character at `i` and moves past it; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) > s.size()) return 0xFFFD;
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const unsigned char next = byte(i);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return code;
}

} // namespace

void TextLayout::BreakLines(Font& font, float maxWidth, bool wrap) {
    lines_.clear();
    Line line;
    float width = 0;
    std::size_t lastSpace = std::string_view::npos;
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        const SizedChar& c = chars_[i];
        if (c.code == U'\n') {
            line.end = i;
            lines_.push_back(line);
            line.begin = i + 1;
            width = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        const Font::Glyph& glyph = font.GetGlyph(c.size, c.code);
        const float advance = glyph.advance;
        // A glyph's ink may reach past its advance (italic-like overhangs of f, t, y).
        const float reach = std::max(advance, glyph.offset.x + glyph.size.x);
        if (wrap && i > line.begin && c.code != U' ' && width + reach > maxWidth) {
            // Break after the last space of the line, or inside a word too long for one line.
            const std::size_t next = lastSpace != std::string_view::npos ? lastSpace + 1 : i;
            line.end = lastSpace != std::string_view::npos ? lastSpace : i;
            lines_.push_back(line);
            line.begin = next;
            width = 0;
            for (std::size_t k = next; k < i; ++k) width += font.GetGlyph(chars_[k].size, chars_[k].code).advance;
            lastSpace = std::string_view::npos;
        }
        if (c.code == U' ') lastSpace = i;
        width += advance;
    }
    line.end = chars_.size();
    lines_.push_back(line);
}

void TextLayout::MeasureLine(Font& font, Line& line, float lineSpacing, int baseSize) const {
    std::size_t end = line.end;
    while (end > line.begin && chars_[end - 1].code == U' ') --end;  // trailing blanks take no room
    // The ink's extent: the first glyph may start left of the pen, the last may end past its advance.
    float pen = 0;
    line.inkLeft = 0;
    line.width = 0;
    for (std::size_t k = line.begin; k < end; ++k) {
        const Font::Glyph& g = font.GetGlyph(chars_[k].size, chars_[k].code);
        if (k == line.begin) line.inkLeft = std::min(0.0f, g.offset.x);
        line.width = std::max(pen + g.advance, pen + g.offset.x + g.size.x);
        pen += g.advance;
    }
    line.width -= line.inkLeft;
    Font::Metrics tallest = font.metrics(baseSize);
    if (line.end > line.begin) {
        tallest = {};
        for (std::size_t k = line.begin; k < line.end; ++k) {
            Font::Metrics m = font.metrics(chars_[k].size);
            if (m.lineHeight() > tallest.lineHeight()) tallest = m;
        }
    }
    // Whole pixels, and never less than the rounded-out ink box, so glyphs stay inside their lines.
    line.ascent = std::ceil(tallest.ascent);
    line.height = std::max(std::ceil(tallest.lineHeight() * lineSpacing), line.ascent + std::ceil(-tallest.descent));
}

void TextLayout::Build(Font& font, std::string_view text, Vec2 rectSize, const TextStyle& style) {
    if (style.richText) {
        ParseRichText(text, style.fontSize, scratchRuns_);
    } else {
        scratchRuns_.resize(1);  // one run, even of no text
        scratchRuns_[0].text.assign(text);
        scratchRuns_[0].fontSize = style.fontSize;
    }
    Build(font, scratchRuns_, rectSize, style);
}

void TextLayout::Build(Font& font, const std::vector<TextRun>& runs, Vec2 rectSize, const TextStyle& style, float scale) {
    rectSize_ = rectSize;
    chars_.clear();
    for (const TextRun& run : runs) {
        const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.fontSize) * scale)));
        for (std::size_t i = 0; i < run.text.size();) chars_.push_back({NextCodepoint(run.text, i), size});
    }
    BreakLines(font, rectSize.x, style.wrap);
    Place(font, style);
}

void TextLayout::Place(Font& font, const TextStyle& style) {
    glyphs_.clear();
    float total = 0;
    lineCount_ = 0;
    extent_ = Vec2{0};
    for (Line& line : lines_) {
        MeasureLine(font, line, style.lineSpacing, style.fontSize);
        // The first line always stays, so a text a little too big for its box shows (clipped by
        // the drawing) instead of vanishing.
        if (style.truncate && lineCount_ > 0 && total + line.height > rectSize_.y + 0.5f) break;
        total += line.height;
        extent_.x = std::max(extent_.x, line.width);
        ++lineCount_;
    }
    extent_.y = total;

    float y = std::floor((rectSize_.y - total) * VerticalFraction(style.alignment));
    for (int l = 0; l < lineCount_; ++l) {
        const Line& line = lines_[static_cast<std::size_t>(l)];
        float pen = std::floor((rectSize_.x - line.width) * HorizontalFraction(style.alignment)) - line.inkLeft;
        const float baseline = y + line.ascent;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Font::Glyph& g = font.GetGlyph(chars_[k].size, chars_[k].code);
            if (g.size.x > 0 && g.size.y > 0) {
                const Vec2 min{std::floor(pen + g.offset.x), baseline + g.offset.y};
                glyphs_.push_back({min, min + g.size, g.uv, g.page});
            }
            pen += g.advance;
        }
        y += line.height;
    }
}

} // namespace engine
