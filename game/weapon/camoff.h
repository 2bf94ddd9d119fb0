#pragma once
// A camera (or any object) that switches itself off 2.5 s of game time after it first starts;
// slow motion stretches the wait.

#include "engine/core/Behaviour.h"

namespace game {

class camoff : public engine::Behaviour {
public:
    /// Game seconds from the first start to switching off.
    static constexpr float kOffSeconds = 2.5f;

    /// Deactivates the own object.
    void Off();

protected:
    void Start() override;
};

} // namespace game
