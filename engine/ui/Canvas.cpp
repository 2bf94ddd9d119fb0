/*
 * Turns a screen size into one pixels-per-unit factor, fixed or taken from the width and height
 * ratios.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFactor(const Vec2& screenSize) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // CanvasSize divides by the result and log2 needs positive ratios, so an empty size gives 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.0f;
    const float byWidth = screenSize.x / referenceResolution.x;
    const float byHeight = screenSize.y / referenceResolution.y;
    switch (scaleMode) {
    case ScaleMode::Expand: return std::min(byWidth, byHeight);
    case ScaleMode::Shrink: return std::max(byWidth, byHeight);
    case ScaleMode::MatchWidthOrHeight: {
        // Blending in log space keeps a 2x-wide and a 2x-tall screen symmetric.
        const float t = math::Clamp01(matchWidthOrHeight);
        // Ratios 2 and 0.5 at t = 0.5: logs 1 and -1 blend to 0, giving 1, where a plain average
        // gives 1.25.
        return std::exp2(math::Lerp(std::log2(byWidth), std::log2(byHeight), t));
    }
    case ScaleMode::ConstantPixelSize: break;
    }
    return 1.0f;
}

} // namespace engine
