#pragma once
// The root of a piece of interface: everything below it is laid out in canvas units on the whole
// screen. Canvas units become pixels by the scale factor, so a layout made for the reference
// resolution fits other screens. Canvases draw in ascending sort order (ties: scene order); a
// Canvas below another Canvas is ignored (its widgets belong to the outer one).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,   ///< 0: one canvas unit = `scaleFactor` pixels
        MatchWidthOrHeight,  ///< 1: blend of width and height ratios by `matchWidthOrHeight`
        Expand,              ///< 2: the smaller ratio: the whole reference layout fits (scale to fit)
        Shrink               ///< 3: the larger ratio: the reference layout fills the screen
    };

    /// Higher draws later (on top) and gets taps first.
    int sortOrder = 0;
    /// Screen size the layout was made for, pixels.
    Vec2 referenceResolution = Screen::kDefaultSize;
    ScaleMode scaleMode = ScaleMode::Expand;
    /// MatchWidthOrHeight: 0 follows the width ratio, 1 the height ratio, 0.5 the geometric mean.
    float matchWidthOrHeight = 0;
    /// ConstantPixelSize: pixels per canvas unit.
    float scaleFactor = 1;

    /// Pixels per canvas unit on a screen of `screenSize` pixels.
    float ScaleFactor(const Vec2& screenSize) const;
    /// The canvas's size in canvas units (the screen divided by the scale factor).
    Vec2 CanvasSize(const Vec2& screenSize) const { return screenSize / ScaleFactor(screenSize); }

    static void Fields(FieldSet<Canvas>& f) {
        f("sortOrder", &Canvas::sortOrder)("referenceResolution", &Canvas::referenceResolution, FieldRange::Above(0))(
            "scaleMode", &Canvas::scaleMode, FieldRange::Between(0, 2))(
            "matchWidthOrHeight", &Canvas::matchWidthOrHeight, FieldRange::Between(0, 1))(
            "scaleFactor", &Canvas::scaleFactor, FieldRange::Above(0));
    }
};

} // namespace engine
