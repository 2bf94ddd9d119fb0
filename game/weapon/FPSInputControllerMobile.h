#pragma once
// The touch input adapter of the view controller: a drag in the aim area looks, a drag in the
// move area walks, a press in the shoot area fires, a release in the zoom area cycles the scope.
// The areas are named touch areas (laid out by the interface's TouchArea components).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class FPSController;
class GunHanddle;

class FPSInputControllerMobile : public engine::Behaviour {
public:
    /// Look input per unit of aim-area drag.
    float TouchSensMult = 0.05f;
    /// Names of the touch areas read.
    std::string aimArea = "Aim";
    std::string moveArea = "Move";
    std::string shootArea = "Shoot";
    std::string zoomArea = "Zoom";
    /// The rifle holder commands go to; the first under this object when empty.
    engine::Ref<GunHanddle> gunHanddle;

    static void Fields(engine::FieldSet<FPSInputControllerMobile>& f);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<FPSController> controller_;
};

} // namespace game
