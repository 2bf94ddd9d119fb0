#pragma once
// A coloured rectangle, optionally with a sprite, optionally filled only in part.
//
// A renderer reads: ScreenQuad() of the RectTransform, drawColor(), `sprite` (an asset name;
// empty draws plain colour), `type`, and for Filled images the fill (fillMethod, fillOrigin,
// fillClockwise, fillAmount()). FillCovers says for a point of the rectangle whether the fill
// draws it; a renderer must agree with it (e.g. test it per fragment with the same rule).
//
// Points of the rectangle are given as uv: 0..1 across, (0, 0) the bottom-left corner, (1, 1) the
// top-right corner (on screen the rect's top is up). With a = fillAmount(), a point is covered
// when its progress t along the fill is below a (a = 1 covers everything, a = 0 nothing):
//   Horizontal  origin 0 Left: t = u         origin 1 Right: t = 1 - u
//   Vertical    origin 0 Bottom: t = v       origin 1 Top:   t = 1 - v
//   Radial360   t = the angle about the centre, measured from the origin's direction (0 Bottom,
//               1 Right, 2 Top, 3 Left) clockwise (counterclockwise when !fillClockwise), / 360.
//               The centre itself has t = 0.
// Simple images cover the whole rectangle.

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// Name of the sprite asset drawn; empty for a plain colour.
    std::string sprite;
    /// Scene files call this field "imageType" ("type" names the component there): 0 Simple, 1 Filled.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts; see the rules above (Horizontal 0..1, Vertical 0..1, Radial360 0..3).
    int fillOrigin = 0;
    bool fillClockwise = true;

    /// 0..1, 1 by default.
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    /// Whether this image draws the point `uv` of its rectangle (see above).
    bool Covers(const Vec2& uv) const;
    /// Whether it draws the screen point (pixels), using the unrotated ScreenRect().
    bool CoversScreenPoint(const Vec2& screenPoint) const;
    /// The fill rule alone, for renderers and tests.
    static bool FillCovers(FillMethod method, int origin, bool clockwise, float amount, const Vec2& uv);

    static void Fields(FieldSet<Image>& f) {
        GraphicFields(f);
        f("sprite", &Image::sprite)("imageType", &Image::type, FieldRange::Between(0, 1))(
            "fillMethod", &Image::fillMethod, FieldRange::Between(0, 2))(
            "fillOrigin", &Image::fillOrigin, FieldRange::Between(0, 3))("fillClockwise", &Image::fillClockwise)(
            "fillAmount", &Image::fillAmount_, FieldRange::Between(0, 1));
    }

private:
    float fillAmount_ = 1;
};

} // namespace engine
