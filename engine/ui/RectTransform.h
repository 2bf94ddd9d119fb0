#pragma once
// The layout rectangle of an interface object, beside its Transform. Layout is done in canvas
// units in a y-UP space (like a sheet of paper: (0, 0) is the bottom-left corner):
//
//   anchorMin/anchorMax  corners in the parent rectangle, 0..1 (0,0 bottom-left, 1,1 top-right);
//                        equal anchors pin a point, different ones stretch with the parent
//   pivot                point of the own rectangle, 0..1 (0,0 bottom-left), that is placed and
//                        that rotation and scale turn around
//   anchoredPosition     the pivot's offset from the anchor point (the anchors' rectangle at the
//                        pivot's fractions), canvas units, +y up
//   sizeDelta            the size minus the anchors' rectangle size, canvas units
//
// The parent rectangle is the nearest ancestor's RectTransform, the whole canvas for an object
// directly below the Canvas object (or carrying it), or the whole screen at scale 1 with no Canvas.
// A rectangle marked `inSafeArea` takes the screen's safe area (Screen::safeArea, in canvas
// units) as its parent rectangle instead: controls anchored to the screen's edges keep clear of
// notches and system bars.
// The Transform's position is not used; its local z rotation (degrees, counterclockwise on screen)
// and its x/y scale are, by ScreenQuad only.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    bool inSafeArea = false;

    /// The canvas this rectangle belongs to (the outermost Canvas above or on it), or nullptr.
    Canvas* canvas() const;
    /// The nearest ancestor's RectTransform, or nullptr.
    RectTransform* parentRect() const;

    /// The rectangle in canvas units, y up, relative to the canvas's bottom-left corner
    /// (Rect::y is the bottom edge here).
    Rect CanvasRect(const Vec2& screenSize) const;
    /// The rectangle in screen pixels, top-left origin, y down (Rect::y is the top edge),
    /// ignoring rotation and scale. This is what taps are tested against.
    Rect ScreenRect(const Vec2& screenSize) const;
    /// Same, on the screen size of the world's UiSystem (1280 x 720 when there is none).
    Rect ScreenRect() const;
    /// Pixels per canvas unit (the canvas's scale factor; 1 without a canvas).
    float ScaleFactor(const Vec2& screenSize) const;

    /// The four corners on screen (pixels, y down) after the rotation and scale of this
    /// transform and of every ancestor with a RectTransform, each about its own pivot:
    /// top-left, top-right, bottom-right, bottom-left. A renderer draws this quad.
    std::array<Vec2, 4> ScreenQuad(const Vec2& screenSize) const;
    std::array<Vec2, 4> ScreenQuad() const;

    /// Sets sizeDelta so the rectangle has this size (canvas units) with the current anchors.
    void SetSize(const Vec2& size, const Vec2& screenSize);

    static void Fields(FieldSet<RectTransform>& f) {
        f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)(
            "pivot", &RectTransform::pivot)("anchoredPosition", &RectTransform::anchoredPosition)(
            "sizeDelta", &RectTransform::sizeDelta)("inSafeArea", &RectTransform::inSafeArea);
    }
};

} // namespace engine
