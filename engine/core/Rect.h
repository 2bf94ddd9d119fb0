#pragma once
// An axis-aligned rectangle. On screen (input positions, widget rectangles, labels) it is in
// pixels with the origin at the top-left corner of the screen and y growing downwards.

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0;  ///< left edge
    float y = 0;  ///< top edge on screen (the bottom edge in the y-up canvas space of RectTransform)
    float width = 0;
    float height = 0;

    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    /// Half-open: the left and top edges belong to the rectangle, the right and bottom ones don't,
    /// so two rectangles sharing an edge never both contain a point.
    bool Contains(const Vec2& point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
