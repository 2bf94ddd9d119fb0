#include "game/weapon/FPSInputController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/GunHanddle.h"

namespace game {

void FPSInputController::Fields(engine::FieldSet<FPSInputController>& f) {
    f("gunHanddle", &FPSInputController::gunHanddle);
}

void FPSInputController::Start() {
    world().time().SetTargetFrameRate(1000);
    controller_ = gameObject().GetComponent<FPSController>();
    if (!gunHanddle) gunHanddle = gameObject().GetComponentInChildren<GunHanddle>();
}

void FPSInputController::Update() {
    if (!controller_) return;
    const engine::Input& input = engine::Input::Of(world());
    FPSController& view = *controller_;
    view.mouseDirection = {input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")};
    view.Move({input.GetAxis("Horizontal"), 0, input.GetAxis("Vertical")});
    view.Jump(input.GetButton("Jump"));
    const bool shift = input.GetKey(engine::Key::LeftShift);
    if (shift) view.Boost(kRunBoost);
    view.Holdbreath(shift ? 0.0f : 1.0f);

    if (!gunHanddle) return;
    GunHanddle& holder = *gunHanddle;
    if (input.GetButton("Fire1")) holder.Shoot();
    if (input.GetButtonDown("Fire2")) holder.Zoom();
    const float wheel = input.GetAxis("Mouse ScrollWheel");
    if (wheel < 0) holder.ZoomAdjust(-1);
    if (wheel > 0) holder.ZoomAdjust(1);
    if (input.GetKeyDown(engine::Key::R)) holder.Reload();
    if (input.GetKeyDown(engine::Key::Q)) holder.SwitchGun();
    if (input.GetKeyDown(engine::Key::Z)) holder.OffsetAdjust({0, -1});
    if (input.GetKeyDown(engine::Key::X)) holder.OffsetAdjust({0, 1});
    if (input.GetKeyDown(engine::Key::C)) holder.OffsetAdjust({-1, 0});
    if (input.GetKeyDown(engine::Key::V)) holder.OffsetAdjust({1, 0});
}

} // namespace game
