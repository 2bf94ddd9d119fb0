/*
 * Shows the bullet's approach from the target's side, or only the impact when no detection came
 * before the hit. TargetDetected and TargetHited share the camera's Detected and HitTarget flags,
 * which decide whether a new view is set up or the current one is kept. Each handler ends in the
 * AS_ActionPreset version.
 */
#include "game/bullet/AP_SlowHitPreset.h"

#include "engine/core/World.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void AP_SlowHitPreset::Fields(engine::FieldSet<AP_SlowHitPreset>& f) {
    AS_ActionPreset::Fields(f);
    f("ZoomMulti", &AP_SlowHitPreset::ZoomMulti);
}

void AP_SlowHitPreset::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.SetPosition(bullet.transform().position(), false);
    AS_ActionPreset::Shoot(bullet);
}

void AP_SlowHitPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.InAction) {
        c.Slowmotion(0.1f, 0.5f);
        c.Follow = true;
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    // Once a target has been hit in this activation, a later detection must not pull the view away
    // from it.
    if (!c.HitTarget) {
        c.ObjectLookAt = &bullet.gameObject();
        c.Follow = true;
        c.SlowmotionNow(0.02f, 3);
        // Stands Length units, 15 by default, along the target's right axis from the detected
        // point, and moves there at once.
        c.SetPosition(point + target.transform().right() * c.Length, false);
        // Ten seconds is an upper limit; the hit replaces it with a shorter window.
        c.ActionBullet(10);
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.Detected) {
        c.ActionBullet(2);
        c.ObjectLookAt = nullptr;
        c.SlowmotionNow(0.1f, 1.6f);
        c.Follow = false;
        c.lookAtPosition = point;
        // Blending leaves the actual move to FixedUpdate, which keeps the spot clear of walls
        // first.
        c.SetPositionDistance(point, true);
    } else {
        // The camera keeps its last framing a little longer; time is left as it is.
        c.ObjectLookAt = nullptr;
        // Restarts the window: a hit 4 seconds into the 10 ends the view at 7.
        c.ActionBullet(3);
        c.Follow = false;
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
