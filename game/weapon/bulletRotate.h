#pragma once
// Spins the bullet model about its own forward axis, 1000 degrees per second of game time (so
// it spins slower in slow motion).

#include "engine/core/Behaviour.h"

namespace game {

class bulletRotate : public engine::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 1000;

protected:
    void Update() override;
};

} // namespace game
