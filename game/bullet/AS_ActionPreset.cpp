/*
 * Detections and hits are kept as flags on the action camera, and the end-of-detection handler
 * reads the hit flag to choose whether to wind the camera down.
 */
#include "game/bullet/AS_ActionPreset.h"

#include "engine/core/World.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/weapon/bulletDetector.h"

namespace game {

engine::Vec3 AS_ActionPreset::Beside(const engine::Vec3& origin, const engine::Transform& axes, float right, float back) {
    // With origin (0,0,0), right (1,0,0), forward (0,0,1) and both distances 1, the result is
    // (1,0,-1).
    return origin + axes.right() * right - axes.forward() * back;
}

void AS_ActionPreset::Initialize() {
    ActionCam = world().FindObjectOfType<AS_ActionCamera>();
    cam = world().FindObjectOfType<bulletDetector>();
}

void AS_ActionPreset::Shoot(engine::GameObject& /*bullet*/) {}

void AS_ActionPreset::MarkDetected() {
    if (cam && ActionCam) ActionCam->Detected = true;
}

void AS_ActionPreset::FirstDetected(AS_Bullet& /*bullet*/, AS_BulletHiter& /*target*/, const engine::Vec3& /*point*/) {
    MarkDetected();
}

void AS_ActionPreset::TargetDetected(AS_Bullet& /*bullet*/, AS_BulletHiter& /*target*/, const engine::Vec3& /*point*/) {
    MarkDetected();
}

void AS_ActionPreset::TargetHited(AS_Bullet& /*bullet*/, AS_BulletHiter& /*target*/, const engine::Vec3& /*point*/) {
    if (cam && ActionCam) ActionCam->HitTarget = true;
}

void AS_ActionPreset::OnBulletDestroy() {
    // A hit leaves the camera and time scale to the hit reaction; only a flight without one is
    // wound down here.
    if (!ActionCam || ActionCam->HitTarget) return;
    ActionCam->ClearTarget();
    ActionCam->timeScaleTarget = 1;
    ActionCam->timeSetByASK = true;
}

} // namespace game
