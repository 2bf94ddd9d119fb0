/*
 * Drives the action camera and slow motion through the stages of one shot: launch, detection, hit.
 * Each handler sets the camera first and then passes the event to AS_ActionPreset, and returns
 * before both when there is no camera.
 */
#include "game/bullet/AP_FastHit.h"

#include "engine/core/World.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void AP_FastHit::Fields(engine::FieldSet<AP_FastHit>& f) {
    AS_ActionPreset::Fields(f);
    f("ZoomMulti", &AP_FastHit::ZoomMulti);
}

void AP_FastHit::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.SetPosition(bullet.transform().position(), false);
    AS_ActionPreset::Shoot(bullet);
}

void AP_FastHit::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    // Eases time only while no activation is running, so a view already on screen keeps its own
    // time scale.
    if (!c.InAction) c.Slowmotion(0.5f, 0.3f);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FastHit::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ObjectLookAt = &target.gameObject();
    c.Follow = false;
    // Update halves the gap to the target each frame: from 1 the scale goes 0.6, 0.4, 0.3 within
    // the 0.2 real seconds.
    c.Slowmotion(0.2f, 0.2f);
    c.SetPositionDistance(target.transform().position(), false);
    c.ActionBullet(2);
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    // A detected target has already been framed by TargetDetected, and placing the camera again
    // would make the view jump.
    if (!c.Detected) c.SetPositionDistance(target.transform().position(), false);
    c.Follow = false;
    c.ObjectLookAt = nullptr;
    AS_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
