/*
 * Keeps the screen size and orientation consistent and works out the area left inside the safe
 * insets.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(const Vec2& pixels) {
    // Written as a negated test so that NaN is refused too.
    if (!(pixels.x >= 1 && pixels.y >= 1)) return;
    size_ = pixels;
    orientation_ = pixels.x >= pixels.y ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

Rect Screen::safeArea() const {
    const float left = std::clamp(safeInsets_.left, 0.0f, size_.x);
    const float top = std::clamp(safeInsets_.top, 0.0f, size_.y);
    // Limited to what left leaves over: with width 100, left 70 and right 50, right becomes 30 and
    // the area's width 0, not negative.
    const float right = std::clamp(safeInsets_.right, 0.0f, size_.x - left);
    const float bottom = std::clamp(safeInsets_.bottom, 0.0f, size_.y - top);
    return {left, top, size_.x - left - right, size_.y - top - bottom};
}

} // namespace engine
