#pragma once
// One finger on the screen during one frame.

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase {
    Began,       ///< the finger went down this frame
    Moved,       ///< it moved this frame
    Stationary,  ///< it is down and did not move this frame
    Ended,       ///< it was lifted this frame (the last frame it is listed)
    Canceled     ///< the system took it away this frame (the last frame it is listed)
};

struct Touch {
    /// The host's id of the finger, stable while it is down; Input::kMouseFingerId for the mouse.
    int fingerId = 0;
    /// Screen pixels, top-left origin, y down.
    Vec2 position{0};
    /// Movement since the previous frame, screen pixels (y down).
    Vec2 deltaPosition{0};
    /// Where the finger went down, screen pixels.
    Vec2 startPosition{0};
    /// Real seconds of this frame (0 on Began).
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
