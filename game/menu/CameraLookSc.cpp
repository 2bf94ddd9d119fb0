/*
 * Switches a camera between two states held in rotate. While it is true, Update and LateUpdate
 * both turn the gun and the camera is left to Back's tweens. A part button clears it and moves the
 * two target markers, which LateUpdate then follows each frame. Back sets it again and tweens the
 * camera home.
 */
#include "game/menu/CameraLookSc.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

void CameraLookSc::Fields(engine::FieldSet<CameraLookSc>& f) {
    using C = CameraLookSc;
    constexpr auto required = engine::FieldFlags::Required;
    f("backBut", &C::backBut, required)("mag", &C::mag, required)("scope", &C::scope, required)("body", &C::body, required)(
        "muzzle", &C::muzzle, required)("backbuLook", &C::backbuLook, required)("magLook", &C::magLook, required)(
        "scopeLook", &C::scopeLook, required)("bodyLook", &C::bodyLook, required)("muzzleLook", &C::muzzleLook, required)(
        "allPos", &C::allPos, required)("allLook", &C::allLook, required)("targetPos", &C::targetPos, required)(
        "targetLook", &C::targetLook, required)("gun", &C::gun, required);
}

void CameraLookSc::Operations(engine::OperationSet<CameraLookSc>& o) {
    using C = CameraLookSc;
    o("ButtFun", &C::ButtFun)("bodyFun", &C::bodyFun)("MagFun", &C::MagFun)("scopeFun", &C::scopeFun)(
        "MuzzleFun", &C::MuzzleFun)("Back", &C::Back);
}

void CameraLookSc::Start() {
    speed = 1;
    rotate = true;
}

// Keeps the last drag direction in speed, so the gun goes on turning that way when the axis
// returns to 0.
void CameraLookSc::Update() {
    // Truncated toward zero: a slow drag (|axis| < 1) neither turns nor changes the direction.
    horizontalValue = static_cast<int>(engine::Input::Of(world()).GetAxis("Mouse X"));
    if (horizontalValue > 0) speed = 1;
    if (horizontalValue < 0) speed = -1;
    if (rotate && gun) gun->transform().Rotate({0, -kTurnRate * speed * world().time().deltaTime(), 0});
}

void CameraLookSc::LateUpdate() {
    const float dt = world().time().deltaTime();
    if (rotate) {
        // Adds to the turn made in Update: an axis value of 3 gives 10 + 30 = 40 degrees per
        // second.
        if (gun) gun->transform().Rotate({0, -kTurnRate * static_cast<float>(horizontalValue) * dt, 0});
        return;
    }
    engine::Transform& camera = transform();
    if (targetPos) {
        // The step is a share of the remaining distance, so the camera slows as it nears the
        // marker. The clamp stops a frame longer than 0.5 s from overshooting it.
        const float k = std::clamp(kApproachRate * dt, 0.0f, 1.0f);
        camera.SetPosition(camera.position() + (targetPos->position() - camera.position()) * k);
    }
    if (!targetLook) return;
    engine::Tweens& tweens = world().tweens();
    const engine::Vec3 point = targetLook->position();
    if (!looking_ || point != lookPoint_) {
        // One tween per new point: the camera turns there over 2 s, then keeps it in view.
        lookPoint_ = point;
        looking_ = true;
        tweens.LookTo(camera, point, kTweenSeconds);
    } else if (!tweens.IsTweening(camera)) {
        camera.LookAt(point);
    }
}

// Copies positions into the shared markers instead of moving the camera; a missing reference
// leaves its marker where it was.
void CameraLookSc::ViewPart(const engine::Ref<engine::Transform>& position, const engine::Ref<engine::Transform>& look) {
    rotate = false;
    if (targetPos && position) targetPos->SetPosition(position->position());
    if (targetLook && look) targetLook->SetPosition(look->position());
}

void CameraLookSc::ButtFun() { ViewPart(backBut, backbuLook); }
void CameraLookSc::bodyFun() { ViewPart(body, bodyLook); }
void CameraLookSc::MagFun() { ViewPart(mag, magLook); }
void CameraLookSc::scopeFun() { ViewPart(scope, scopeLook); }
void CameraLookSc::MuzzleFun() { ViewPart(muzzle, muzzleLook); }

void CameraLookSc::Back() {
    engine::Tweens& tweens = world().tweens();
    tweens.Stop(transform());
    rotate = true;
    // Makes the next part view start a fresh look tween even if its point equals the stored
    // lookPoint_.
    looking_ = false;
    if (!allPos) return;
    tweens.MoveTo(transform(), allPos->position(), kTweenSeconds);
    // The look from the home marker, not from where the camera starts back.
    const engine::Vec3 home = allPos->position();
    // The direction is taken from the home position because the camera is still at the part view
    // when the tween begins; without allLook, the marker's own forward is used.
    const engine::Vec3 look = allLook ? allLook->position() - home : allPos->forward();
    tweens.RotateTo(transform(), engine::math::EulerAngles(engine::math::LookRotation(look)), kTweenSeconds);
}

} // namespace game
