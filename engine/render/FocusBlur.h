#pragma once
// Image effect on a camera's object: blurs what lies away from the focal distance. Takes effect
// while this component is enabled (and the camera draws).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class FocusBlur : public Component {
public:
    /// World units from the camera that stay sharp; typical 10.
    float focalDistance = 10;
    /// Depth of the sharp band around the focal distance, world units; typical 5.
    float focalRange = 5;
    /// Blur radius far from focus, pixels; typical 6.
    float maxRadius = 6;

    FocusBlurSettings settings() const { return {true, focalDistance, focalRange, maxRadius}; }

    static void Fields(FieldSet<FocusBlur>& f) {
        f("focalDistance", &FocusBlur::focalDistance, FieldRange::AtLeast(0))(
            "focalRange", &FocusBlur::focalRange, FieldRange::Above(0))(
            "maxRadius", &FocusBlur::maxRadius, FieldRange::Between(0, 64));
    }
};

} // namespace engine
