#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::SetTimeScale(float scale) {
    timeScale_ = std::max(scale, 0.0f);
    // A zero step would never finish a frame's physics loop.
    physicsStep_ = std::max(normalPhysicsStep_ * timeScale_, kSmallestPhysicsStep);
}

void Time::SetNormalPhysicsStep(float seconds) {
    if (!(seconds > 0)) return;
    normalPhysicsStep_ = seconds;
    SetTimeScale(timeScale_);
}

} // namespace engine
