#pragma once
// A constant spin: each frame the object turns `speed` degrees per second of game time about
// each of its own axes that is switched on, X first, then Y, then Z.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class rotation1 : public engine::Behaviour {
public:
    bool x = false;
    bool y = false;
    bool z = false;
    /// Degrees per second.
    float speed = 5;

    static void Fields(engine::FieldSet<rotation1>& f) {
        f("x", &rotation1::x)("y", &rotation1::y)("z", &rotation1::z)("speed", &rotation1::speed);
    }

protected:
    void Update() override;
};

} // namespace game
