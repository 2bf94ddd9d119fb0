/*
 * Keeps the action camera placed near the bullet during the flight and activates it only when the
 * target is hit. Shoot resets the state, FirstDetected places the camera, and TargetHited starts
 * the view and the slow motion before handing on to AS_ActionPreset.
 */
#include "game/bullet/AP_HitSlowPreset.h"

#include "engine/core/World.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void AP_HitSlowPreset::Fields(engine::FieldSet<AP_HitSlowPreset>& f) {
    AS_ActionPreset::Fields(f);
    f("ZoomMulti", &AP_HitSlowPreset::ZoomMulti);
}

void AP_HitSlowPreset::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ObjectLookAt = nullptr;
    // FirstDetected tests this flag; left true from an earlier shot, it would skip the placement.
    c.InAction = false;
    c.Follow = false;
    c.SetPosition(bullet.transform().position(), false);
    AS_ActionPreset::Shoot(bullet);
}

void AP_HitSlowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.InAction) {
        c.Follow = true;
        c.SetPosition(Beside(bullet.transform().position(), bullet.transform(), ZoomMulti, 2 * ZoomMulti), false);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ActionBullet(3);
    c.ObjectLookAt = nullptr;
    // Sets the scale at once, since easing down from 1 would let the first frames of the impact
    // run too fast.
    c.SlowmotionNow(0.02f, 1);
    c.Follow = true;
    c.lookAtPosition = point;
    // Only the goal is set; the next FixedUpdate checks it against walls and then moves the
    // camera.
    c.cameraPosition = Beside(point, target.transform(), ZoomMulti, 2 * ZoomMulti);
    // With the default Length of 15 the camera follows at 15 x 0.5 = 7.5 units.
    c.LengthMult = 0.5f;
    AS_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
