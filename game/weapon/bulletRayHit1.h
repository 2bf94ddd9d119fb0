#pragma once
// The approach detector: while the bullet camera is on, every physics step it looks 40 units
// ahead; a hit zone there slows time to 0.01 (again every step it still sees one), anything
// else ends the bullet camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/StaticFields.h"

namespace game {

class bulletRayHit1 : public engine::Behaviour {
public:
    /// A hit zone has been seen within 40.
    bool runningDetect = false;

    /// The last approach detector that started.
    static inline engine::Ref<bulletRayHit1> instance;
    static void Statics(engine::StaticSet<bulletRayHit1>& s) { s("instance", &instance); }

    static constexpr float kRay = 40;
    static constexpr float kTimeScale = 0.01f;

    /// The approach stage.
    void RunningDetected();

    static void Fields(engine::FieldSet<bulletRayHit1>& f) { f("runningDetect", &bulletRayHit1::runningDetect); }

protected:
    void Start() override { instance = this; }
    void FixedUpdate() override;
};

} // namespace game
