/*
 * Polls the named touch areas once a frame and turns them into calls: look, walk and jump go to
 * the view controller on the same object, shots and scope changes to the rifle holder. Start finds
 * both before Update uses them; without a controller nothing is read, while without a holder
 * looking and walking still work.
 */
#include "game/weapon/FPSInputControllerMobile.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/GunHanddle.h"

namespace game {

void FPSInputControllerMobile::Fields(engine::FieldSet<FPSInputControllerMobile>& f) {
    f("TouchSensMult", &FPSInputControllerMobile::TouchSensMult)("aimArea", &FPSInputControllerMobile::aimArea)(
        "moveArea", &FPSInputControllerMobile::moveArea)("shootArea", &FPSInputControllerMobile::shootArea)(
        "zoomArea", &FPSInputControllerMobile::zoomArea)("gunHanddle", &FPSInputControllerMobile::gunHanddle);
}

void FPSInputControllerMobile::Start() {
    world().time().SetTargetFrameRate(1000);
    controller_ = gameObject().GetComponent<FPSController>();
    if (!gunHanddle) gunHanddle = gameObject().GetComponentInChildren<GunHanddle>();
}

void FPSInputControllerMobile::Update() {
    if (!controller_) return;
    const engine::Input& input = engine::Input::Of(world());
    const engine::TouchAreas& areas = input.touchAreas();
    FPSController& view = *controller_;
    const engine::Vec2 aim = areas.GetAxis(aimArea);
    // The vertical axis is negated: at the default multiplier of 0.05 a reading of (2, 3) becomes
    // (0.1, -0.15).
    view.mouseDirection = engine::Vec2{aim.x, -aim.y} * TouchSensMult;
    const engine::Vec2 move = areas.GetAxis(moveArea);
    view.Move({move.x, 0, move.y});
    view.Jump(input.GetButton("Jump"));

    if (!gunHanddle) return;
    if (areas.GetButtonDown(shootArea)) gunHanddle->Shoot();
    if (areas.GetButtonUp(zoomArea)) gunHanddle->ZoomToggle();
}

} // namespace game
