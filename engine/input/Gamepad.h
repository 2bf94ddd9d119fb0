#pragma once
// Gamepad buttons and axes as the input layer knows them (a common dual-stick layout: A at the
// bottom of the four face buttons), and the shaping of a stick's raw value.

#include "engine/core/Math.h"

namespace engine {

enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count  ///< number of buttons; not a button
};

enum class PadAxis {
    LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger,
    Count  ///< number of axes; not an axis
};

/// How far a trigger goes before it counts as pressed (0..1).
inline constexpr float kTriggerPressed = 0.5f;

/// A stick's raw value made fit for aiming: nothing inside a round dead zone (a resting stick
/// never drifts), then 0..1 again from its edge to the rim, raised to `exponent` (above 1: fine
/// control near the centre, full speed at the rim). Keeps the direction; the length is at most 1.
///   ShapeStick({0.1, 0}, 0.2, 2) == {0, 0};  ShapeStick({0.6, 0}, 0.2, 2) == {0.25, 0}
Vec2 ShapeStick(Vec2 raw, float deadZone, float exponent);

} // namespace engine
