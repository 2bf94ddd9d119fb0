#pragma once
// On the thermal camera: keeps its field of view equal to the rifle camera's every frame, so
// the glowing animals sit exactly on the animals of the scoped view at every zoom step.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"

namespace game {

class ThermalCamView : public engine::Behaviour {
public:
    /// The rifle camera whose field of view is copied.
    engine::Ref<engine::Camera> NormalCam;

    static void Fields(engine::FieldSet<ThermalCamView>& f) {
        f("NormalCam", &ThermalCamView::NormalCam, engine::FieldFlags::Required);
    }

protected:
    // After every frame step, so a zoom change made this frame is matched this frame.
    void LateUpdate() override;
};

} // namespace game
