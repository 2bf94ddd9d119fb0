#include "engine/platform/FramePacer.h"

namespace engine {

double FramePacer::WaitAfterFrame(double now, int targetFps) {
    if (targetFps <= 0) {
        nextStart_ = -1;
        return 0;
    }
    const double period = 1.0 / targetFps;
    if (nextStart_ < 0) nextStart_ = now;
    nextStart_ += period;
    if (now <= nextStart_) return nextStart_ - now;
    // Late: no wait. More than a whole period late: the schedule starts again from now.
    if (now - nextStart_ > period) nextStart_ = now;
    return 0;
}

} // namespace engine
