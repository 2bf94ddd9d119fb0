/*
 * Polls mouse, keyboard, gamepad and touch each frame and turns them into calls on the look
 * controller and the rifle holder. Start finds both partners; without a controller nothing is
 * read, and without a holder only the view and movement inputs work. While the game screen reports
 * that play is not running, look and walk are zeroed and the rest of the input is ignored.
 */
#include "game/weapon/FPSInputController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/services/Services.h"
#include "game/state/LookSettings.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"

namespace game {

void FPSInputController::Fields(engine::FieldSet<FPSInputController>& f) {
    f("gunHanddle", &FPSInputController::gunHanddle)("reloadArea", &FPSInputController::reloadArea);
}

void FPSInputController::ReadSettings() {
    // Without services, lookSensitivity keeps the value it had.
    if (Services::installed()) lookSensitivity = LookSettings::Multiplier(Services::store());
}

void FPSInputController::Start() {
    world().time().SetTargetFrameRate(1000);
    ReadSettings();
    controller_ = gameObject().GetComponent<FPSController>();
    if (!gunHanddle) gunHanddle = gameObject().GetComponentInChildren<GunHanddle>();
}

void FPSInputController::Update() {
    if (!controller_) return;
    const engine::Input& input = engine::Input::Of(world());
    FPSController& view = *controller_;
    using engine::PadAxis;
    using engine::PadButton;
    const GamePlay_UI_Handler* screen = GamePlay_UI_Handler::instance.get();
    if (screen && !screen->InPlay()) {
        // The controller adds mouseDirection every frame, so a stale value would keep the view
        // turning.
        view.mouseDirection = engine::Vec2{0};
        view.Move(engine::Vec3{0});
        return;
    }
    const engine::Vec2 stick = engine::ShapeStick(
        {input.GetPadAxis(PadAxis::RightX), input.GetPadAxis(PadAxis::RightY)}, kPadDeadZone, kPadCurve);
    // A held stick sets a turning rate, so it is scaled by frame time, and real time keeps it
    // independent of the time scale. The mouse axes are added without that scaling.
    const float padStep = kPadLookRate * world().time().realDeltaTime();
    view.mouseDirection =
        (engine::Vec2{input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")} + stick * padStep) * lookSensitivity;
    const engine::Vec2 walk = engine::ShapeStick(
        {input.GetPadAxis(PadAxis::LeftX), input.GetPadAxis(PadAxis::LeftY)}, kPadDeadZone, 1);
    view.Move({input.GetAxis("Horizontal") + walk.x, 0, input.GetAxis("Vertical") + walk.y});
    view.Jump(input.GetButton("Jump"));
    const bool shift = input.GetKey(engine::Key::LeftShift);
    if (shift) view.Boost(kRunBoost);
    view.Holdbreath(shift ? 0.0f : 1.0f);

    if (!gunHanddle) return;
    GunHanddle& holder = *gunHanddle;
    // Held fire calls Shoot every frame, while Fire2 acts once per press.
    if (input.GetButton("Fire1")) holder.Shoot();
    if (input.GetButtonDown("Fire2")) holder.Zoom();
    const float wheel = input.GetAxis("Mouse ScrollWheel");
    // Opposite inputs in one frame cancel, 1 - 1 = 0; wheel and shoulder button in the same
    // direction still count as one step.
    const int zoomStep = (wheel > 0 || input.GetPadButtonDown(PadButton::RightShoulder) ? 1 : 0) -
                         (wheel < 0 || input.GetPadButtonDown(PadButton::LeftShoulder) ? 1 : 0);
    if (zoomStep != 0) StepZoom(holder, zoomStep);
    if (input.GetKeyDown(engine::Key::R) || input.GetPadButtonDown(PadButton::X) || input.touchAreas().GetButtonDown(reloadArea))
        holder.Reload();
    if (input.GetKeyDown(engine::Key::Q)) holder.SwitchGun();
    if (input.GetKeyDown(engine::Key::Z)) holder.OffsetAdjust({0, -1});
    if (input.GetKeyDown(engine::Key::X)) holder.OffsetAdjust({0, 1});
    if (input.GetKeyDown(engine::Key::C)) holder.OffsetAdjust({-1, 0});
    if (input.GetKeyDown(engine::Key::V)) holder.OffsetAdjust({1, 0});
}

void FPSInputController::StepZoom(GunHanddle& holder, int step) {
    const Gun* gun = holder.CurrentGun.get();
    if (!gun || !gun->Active) return;
    // Zooming in from the hip raises the scope; zooming out of the first step lowers it.
    if (!gun->Zooming) {
        if (step > 0) holder.Zoom();
    } else if (step < 0 && gun->IndexZoom == 0) {
        holder.Zoom();
    } else {
        // From IndexZoom 2 a step of -1 comes here; only at 0 does it lower the scope instead.
        holder.ZoomAdjust(step);
    }
}

} // namespace game
