/*
 * Gives a shot a short slow-motion spell without calling ActionBullet from any handler here. Shoot
 * resets the camera's state, FirstDetected requests the slowdown, and TargetHited clears the state
 * before AS_ActionPreset handles the hit.
 */
#include "game/bullet/AP_Slowmotion.h"

#include "engine/core/World.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void AP_Slowmotion::Fields(engine::FieldSet<AP_Slowmotion>& f) {
    AS_ActionPreset::Fields(f);
    f("ZoomMulti", &AP_Slowmotion::ZoomMulti);
}

void AP_Slowmotion::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ObjectLookAt = nullptr;
    // A true value left over would make FirstDetected skip the slowdown.
    c.InAction = false;
    c.Follow = false;
    AS_ActionPreset::Shoot(bullet);
}

void AP_Slowmotion::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.InAction) {
        c.Follow = true;
        c.SetPosition(Beside(bullet.transform().position(), bullet.transform(), ZoomMulti, 2 * ZoomMulti), false);
        // Time eases down by half the gap per frame: 1, 0.55, 0.325 and on towards 0.1.
        c.Slowmotion(0.1f, 1);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_Slowmotion::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    // This leaves timeScaleTarget and its window alone, so a slowdown still running ends on its
    // own timer.
    c.ClearTarget();
    AS_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
