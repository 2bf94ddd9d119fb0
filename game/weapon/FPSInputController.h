#pragma once
// The desktop input adapter of the view controller: mouse look, keys to walk, Shift to run and
// hold the breath, Fire1 to fire (held), Fire2 to raise the scope, the wheel to zoom, R to reload,
// Q to switch rifles, Z/X/C/V to adjust the aim offset.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class FPSController;
class GunHanddle;

class FPSInputController : public engine::Behaviour {
public:
    /// The rifle holder commands go to; the first under this object when empty.
    engine::Ref<GunHanddle> gunHanddle;

    /// Walking speed multiplier while left Shift is held.
    static constexpr float kRunBoost = 1.4f;

    static void Fields(engine::FieldSet<FPSInputController>& f);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<FPSController> controller_;
};

} // namespace game
