/*
 * Accumulates look input into target angles, eases the view toward them every frame, and bobs the
 * camera in the physics step. Aim, Move and Stun leave their values in fields here or on the
 * motor, and Update and FixedUpdate consume them later. Start must run first, because it captures
 * the base rotation and the camera rest pose that both build on. HideGun and its delayed second
 * half switch between the rifle view and the scope overlay held by the shared Gun instance.
 */
#include "game/weapon/FPSController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/Gun.h"

namespace game {

namespace {

constexpr const char* kZoomParameter = "zoom";

// Accepts null, so a scope part that is not set is skipped.
void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

} // namespace

void FPSController::Fields(engine::FieldSet<FPSController>& f) {
    f("motor", &FPSController::motor)("mouseDirection", &FPSController::mouseDirection)(
        "FPSCamera", &FPSController::FPSCamera)("FPSmain", &FPSController::FPSmain)(
        "GunView", &FPSController::GunView, engine::FieldFlags::Required)(
        "sensitivityXMult", &FPSController::sensitivityXMult)("sensitivityYMult", &FPSController::sensitivityYMult)(
        "sensitivityX", &FPSController::sensitivityX)("sensitivityY", &FPSController::sensitivityY)(
        "minimumX", &FPSController::minimumX, engine::FieldRange::Between(-360, 360))(
        "maximumX", &FPSController::maximumX, engine::FieldRange::Between(-360, 360))(
        "minimumY", &FPSController::minimumY, engine::FieldRange::Between(-360, 360))(
        "maximumY", &FPSController::maximumY, engine::FieldRange::Between(-360, 360))(
        "delayMouse", &FPSController::delayMouse, engine::FieldRange::AtLeast(1))("noiseX", &FPSController::noiseX)(
        "noiseY", &FPSController::noiseY)("Noise", &FPSController::Noise)("rotationX", &FPSController::rotationX)(
        "rotationY", &FPSController::rotationY)("rotationXtemp", &FPSController::rotationXtemp)(
        "rotationYtemp", &FPSController::rotationYtemp)("stunY", &FPSController::stunY)(
        "breathHolderValtarget", &FPSController::breathHolderValtarget)(
        "breathHolderVal", &FPSController::breathHolderVal);
}

void FPSController::Start() {
    instance = this;
    if (!FPSCamera) FPSCamera = gameObject().GetComponentInChildren<engine::Camera>();
    if (FPSCamera) {
        // FixedUpdate offsets from this saved pose rather than from the current one, so the bob
        // cannot drift away.
        localCameraPositionTemp = FPSCamera->transform().localPosition();
        localCameraRotationTemp = FPSCamera->transform().localRotation();
    }
    // Overwrites a motor set in the scene, unlike FPSCamera, which is looked up only when empty.
    motor = gameObject().GetComponent<CharacterMotor>();
    // Physics contacts must not turn the body, since the look code sets its rotation.
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
    originalRotation = transform().localRotation();
}

engine::Transform& FPSController::LookTransform() { return FPSmain ? FPSmain->transform() : transform(); }

void FPSController::UpdateSway() {
    if (!Noise) {
        // Clearing the offsets lets the next sway start from zero.
        noisedeltaX = 0;
        noisedeltaY = 0;
        return;
    }
    engine::World& w = world();
    const float ts = w.time().timeScale();
    const auto t = static_cast<float>(w.time().gameTime());
    const int r1 = w.random().Range(-10, 10);
    // Each frame closes a hundredth of the gap to a fresh random goal, which with noiseX at 0.1
    // lies within 0.1 * 10 / 5 = 0.2 either way. The slow easing turns the random jumps into a
    // drift.
    noisedeltaX += ts * ((noiseX * std::cos(t) * static_cast<float>(r1) / 5 - noisedeltaX) / 100);
    const int r2 = w.random().Range(-10, 10);
    noisedeltaY += ts * ((noiseY * std::sin(t) * static_cast<float>(r2) / 5 - noisedeltaY) / 100);
}

void FPSController::Update() {
    engine::World& w = world();
    const float ts = w.time().timeScale();
    const float dt = w.time().deltaTime();

    if (motor) motor->boostMultiplier += (1 - motor->boostMultiplier) * dt;
    // Decays per frame, whatever the time scale: a kick of 10 becomes 9.5, then 9.025.
    stunY += (0 - stunY) / 20;
    UpdateSway();

    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    // With delayMouse 3 at normal speed, a target of 30 takes the view from 0 to 10, then to about
    // 16.7. A time scale of 0 holds it still.
    rotationX += (rotationXtemp - rotationX) / delayMouse * ts;
    rotationY += (rotationYtemp - rotationY) / delayMouse * ts;
    // Both angles drop together after a full turn, since 0 and 360 are the same heading. Resetting
    // only the view would make it spin round again toward the old target, and without any reset
    // the default limits would stop the turn at 360.
    if (rotationX >= 360 || rotationX <= -360) {
        rotationX = 0;
        rotationXtemp = 0;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // Limiting the target too means that pushing against the pitch limit stores up no extra turn
    // to undo.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    // The kick is added after the limits, so it may lift the view past the pitch limit.
    const engine::Quat yaw = engine::math::AngleAxis(rotationX, engine::math::kUp);
    // The negated right axis makes positive angles look up.
    const engine::Quat pitch = engine::math::AngleAxis(rotationY + stunY, -engine::math::kRight);
    LookTransform().SetLocalRotation(originalRotation * yaw * pitch);

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;

    if (FPSCamera) {
        const engine::Vec3 euler = FPSCamera->transform().eulerAngles();
        rotationDif = euler - lastRotation;
        lastRotation = euler;
    }
}

void FPSController::FixedUpdate() {
    if (!FPSCamera) return;
    engine::World& w = world();
    const float h = w.time().deltaTime();
    const auto t = static_cast<float>(w.time().physicsTime());

    // Half the real velocity, so the bob starts above 2 units per second and the strong one above
    // 6.
    const float speed = motor ? engine::math::Magnitude(motor->velocity()) * 0.5f : 0.0f;
    float amplitude = 1;
    float frequency = speed > 1 ? 1.0f : 0.0f;
    if (speed > 3) {
        amplitude = 2;
        frequency = 1.8f;
    }

    localCameraRotationOffset = engine::math::Lerp(localCameraRotationOffset, engine::Vec3{0}, 3 * h);
    engine::Transform& view = FPSCamera->transform();
    // The height swings twice for each sideways swing. At frequency 0 the sine is 0 and the cosine
    // 1, so a standing view settles 0.3 above its rest pose.
    const engine::Vec3 bob{amplitude * std::sin(frequency * t * 5) * 0.2f, amplitude * std::cos(frequency * t * 10) * 0.3f, 0};
    view.SetLocalPosition(engine::math::Lerp(view.localPosition(), localCameraPositionTemp + bob, 3 * h));
    const engine::Quat rest =
        engine::math::Euler(engine::math::EulerAngles(localCameraRotationTemp) + localCameraRotationOffset);
    view.SetLocalRotation(engine::math::Nlerp(view.localRotation(), rest, 3 * h));
}

void FPSController::Aim(const engine::Vec2& lookInput) { mouseDirection = lookInput; }

void FPSController::Move(const engine::Vec3& directionVector) {
    direction = directionVector;
    if (!motor) return;
    engine::Vec3 input = directionVector;
    const float length = engine::math::Magnitude(input);
    if (length > 0) {
        // Squaring softens small inputs: an input of length 0.5 comes out at 0.25, while a
        // diagonal of length 1.41 is cut to 1.
        const float scale = std::min(1.0f, length);
        input = input / length * (scale * scale);
    }
    // Only the yaw is used, so looking up or down does not tilt the walk off the ground plane.
    const engine::Quat yaw = engine::math::Euler(0, LookTransform().eulerAngles().y, 0);
    motor->inputMoveDirection = yaw * input;
}

void FPSController::Jump(bool jump) {
    if (motor) motor->inputJump = jump;
}

void FPSController::Boost(float mult) {
    if (motor) motor->boostMultiplier = mult;
}

void FPSController::Holdbreath(float val) { breathHolderValtarget = val; }

void FPSController::Stun(float val) { stunY = val; }

void FPSController::CameraForceRotation(const engine::Vec3& axis) { localCameraRotationOffset = axis; }

void FPSController::HideGun(bool visible) {
    if (!GunView) return;
    auto* animator = GunView->gameObject().GetComponent<engine::Animator>();
    if (animator) animator->SetBool(kZoomParameter, !visible);
    if (visible) {
        GunView->SetEnabled(true);
        if (Gun::instance) {
            SetObjectActive(Gun::instance->crossHairOwnUse.get(), false);
            SetObjectActive(Gun::instance->mainSlider.get(), false);
        }
        return;
    }
    // Each call while the gun view is still on schedules one more call; the step is idempotent.
    if (GunView->enabled()) {
        Invoke("gunViewZoom", kGunViewZoomDelay, [this] { gunViewZoom(); });
        return;
    }
    // The gun view is already off: the scope is up and, with the player's view on, its overlay
    // shows, however the view came back (a switch-off that found the view off left it hidden).
    if (Gun::instance && FPSCamera && FPSCamera->enabled()) {
        SetObjectActive(Gun::instance->crossHairOwnUse.get(), true);
        SetObjectActive(Gun::instance->mainSlider.get(), true);
    }
}

void FPSController::gunViewZoom() {
    if (GunView) GunView->SetEnabled(false);
    if (!Gun::instance) return;
    // A shot fired within the delay may have started the bullet camera (the player's view is off):
    // the scope's overlay stays hidden over it, and the end of the shot brings it back.
    const bool bulletCamera = FPSCamera && !FPSCamera->enabled();
    // The zoom flag is read at this point because the scope may have been lowered during the
    // delay.
    const bool zooming = Gun::instance->Zooming && !bulletCamera;
    SetObjectActive(Gun::instance->crossHairOwnUse.get(), zooming);
    SetObjectActive(Gun::instance->mainSlider.get(), zooming);
}

// Wraps one turn at most: with limits -60 and 60, an angle of 370 becomes 10 and 75 becomes 60,
// while exactly 360 is not wrapped and also ends at 60.
float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return engine::math::Clamp(angle, min, max);
}

} // namespace game
