/*
 * Scales a stick's raw vector by its length alone, which keeps its direction.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 ShapeStick(Vec2 raw, float deadZone, float exponent) {
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // Also keeps the division below away from a zero or negative divisor.
    if (length <= deadZone || deadZone >= 1) return Vec2{0};
    const float beyond = (std::min(length, 1.0f) - deadZone) / (1 - deadZone);
    return raw / length * std::pow(beyond, exponent);
}

} // namespace engine
