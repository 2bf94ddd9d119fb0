#pragma once
// Image effect on a camera's object: recolours the camera's picture (a tint, then saturation,
// contrast and brightness). Takes effect while this component is enabled (and the camera draws).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class ColorFilter : public Component {
public:
    /// Multiplies every pixel.
    Color tint = Color::White();
    /// 0 grey, 1 unchanged, above 1 stronger colours.
    float saturation = 1;
    /// 1 unchanged; stretches around mid grey.
    float contrast = 1;
    /// 1 unchanged; multiplies at the end.
    float brightness = 1;

    ColorFilterSettings settings() const { return {true, tint, saturation, contrast, brightness}; }

    static void Fields(FieldSet<ColorFilter>& f) {
        f("tint", &ColorFilter::tint)("saturation", &ColorFilter::saturation)("contrast", &ColorFilter::contrast)(
            "brightness", &ColorFilter::brightness);
    }
};

} // namespace engine
