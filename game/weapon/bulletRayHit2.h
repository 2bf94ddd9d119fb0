#pragma once
// The close detector: while the bullet camera is on and it has not yet seen its target, every
// physics step it looks 10 units ahead; a hit zone there slows time to 0.05 once, anything else
// ends the bullet camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class bulletRayHit2 : public engine::Behaviour {
public:
    /// A hit zone has been seen within 10; the detector is done.
    bool hitTarget = false;

    static constexpr float kRay = 10;
    static constexpr float kTimeScale = 0.05f;

    /// The close stage.
    void HittingDetect();

    static void Fields(engine::FieldSet<bulletRayHit2>& f) { f("hitTarget", &bulletRayHit2::hitTarget); }

protected:
    void FixedUpdate() override;
};

} // namespace game
