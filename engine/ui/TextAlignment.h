#pragma once
// Where text sits in its rectangle: nine positions.

namespace engine {

/// Stored as its number in scene files (0 UpperLeft ... 8 LowerRight).
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

/// 0 for left, 0.5 for centre, 1 for right: the fraction of the free width left of the line.
float HorizontalFraction(TextAlignment alignment);
/// 0 for upper, 0.5 for middle, 1 for lower: the fraction of the free height above the text.
float VerticalFraction(TextAlignment alignment);

} // namespace engine
