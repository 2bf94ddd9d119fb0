#pragma once
// Keeps frames starting at the target rate: after each frame it says how long to wait. Frame
// starts follow a fixed schedule (so waits do not add up to drift); a frame that ran late
// moves the schedule instead of making the next frames hurry.

namespace engine {

class FramePacer {
public:
    /// `now`: seconds on any steady clock, at the end of a frame. `targetFps` 0 or less: no
    /// limit (vsync or the machine's speed sets the rate). Returns seconds to wait, never negative.
    double WaitAfterFrame(double now, int targetFps);

private:
    double nextStart_ = -1;  // when the next frame is due; below 0 until the first frame ends
};

} // namespace engine
