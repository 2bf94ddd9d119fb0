#pragma once
// A scope's view: its rectangle covered in `color` except a clear circle in the middle, whose
// diameter is `radius` x 2 x the rectangle's shorter side; the rim fades over `rimSoftness` (a
// share of the radius) and a vignette darkens the inside toward the rim (alpha `vignette` at the
// rim, nothing inside `1 - vignetteWidth` of the radius). Stretch it over the whole screen: the
// surround stays black at every aspect ratio.
//
// A renderer draws it as triangles: the surround out to the rectangle's edges, the soft rim,
// then the vignette ring.

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ScopeMask : public Graphic {
public:
    /// Radius of the clear circle as a share of the rectangle's shorter side (0.5: touches it).
    float radius = 0.46f;
    /// Width of the rim's fade, as a share of the radius.
    float rimSoftness = 0.02f;
    /// Darkening at the inside of the rim (alpha 0..1), fading out toward the centre.
    float vignette = 0.45f;
    /// How far in the vignette reaches, as a share of the radius.
    float vignetteWidth = 0.3f;

    ScopeMask() {
        color = Color::Black();
        raycastTarget = false;
    }

    /// The circle's centre and radius in screen pixels for a screen rectangle.
    static Vec2 CircleCentre(const Rect& rect) { return rect.center(); }
    float CircleRadius(const Rect& rect) const { return radius * std::min(rect.width, rect.height); }

    static void Fields(FieldSet<ScopeMask>& f) {
        GraphicFields(f);
        f("radius", &ScopeMask::radius)("rimSoftness", &ScopeMask::rimSoftness)("vignette", &ScopeMask::vignette)(
            "vignetteWidth", &ScopeMask::vignetteWidth);
    }
};

/// A scope's reticle drawn in `color` over its rectangle: a thin cross through the centre with
/// a gap of `centreGap` pixels, `marks` mil marks each way on both lines every `markSpacing`
/// pixels (every fifth one longer), and thick posts from `postStart` (a share of the half of
/// the shorter side) out to the rectangle's edge. Sizes are reference pixels, scaled with the canvas.
class Reticle : public Graphic {
public:
    float thickness = 2;
    float centreGap = 0;
    int marks = 10;
    float markSpacing = 28;
    float markLength = 12;
    float postThickness = 8;
    float postStart = 0.62f;

    Reticle() {
        color = Color::Black();
        raycastTarget = false;
    }

    static void Fields(FieldSet<Reticle>& f) {
        GraphicFields(f);
        f("thickness", &Reticle::thickness)("centreGap", &Reticle::centreGap)(
            "marks", &Reticle::marks, FieldRange::Between(0, 100))("markSpacing", &Reticle::markSpacing)(
            "markLength", &Reticle::markLength)("postThickness", &Reticle::postThickness)(
            "postStart", &Reticle::postStart);
    }
};

} // namespace engine
