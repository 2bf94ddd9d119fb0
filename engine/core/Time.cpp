#include "engine/core/Time.h"

namespace engine {

void Time::SetPhysicsStep(float seconds) {
    // A zero or negative step would never finish a frame's physics loop.
    constexpr float kSmallestStep = 1e-6f;
    physicsStep_ = seconds < kSmallestStep ? kSmallestStep : seconds;
}

} // namespace engine
