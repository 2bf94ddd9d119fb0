#pragma once
// A text in a rectangle.
//
// A renderer reads: ScreenRect()/ScreenQuad() of the RectTransform, drawColor(), `font` (asset
// name; empty for the default font), Runs() (the text split by size markup, sizes in canvas
// units: multiply by RectTransform::ScaleFactor for pixels), `alignment`, `wrap` (break lines at
// the rectangle's width) and `lineSpacing` (multiple of the line height).
// Texts catch no taps unless raycastTarget is set (a button's label lets the tap reach the
// button's own image).

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    /// Canvas units (pixels at scale 1); typical 14..40.
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Font asset name; empty for the default font.
    std::string font;
    /// Whether size markup is parsed (off: the text is drawn as written).
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;

    /// A rim drawn around the glyphs (alpha 0: none), `outlineWidth` reference pixels wide.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2;

    /// The text as runs of one size each.
    std::vector<TextRun> Runs() const;
    /// The same into `runs`, reusing its memory.
    void Runs(std::vector<TextRun>& runs) const;

    static void Fields(FieldSet<Text>& f) {
        GraphicFields(f);
        f("text", &Text::text)("fontSize", &Text::fontSize, FieldRange::Between(1, 512))(
            "alignment", &Text::alignment, FieldRange::Between(0, 8))("font", &Text::font)("richText", &Text::richText)(
            "wrap", &Text::wrap)("lineSpacing", &Text::lineSpacing, FieldRange::Between(0, 10))(
            "outlineColor", &Text::outlineColor)("outlineWidth", &Text::outlineWidth);
    }
};

} // namespace engine
