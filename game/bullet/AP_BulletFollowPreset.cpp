#include "game/bullet/AP_BulletFollowPreset.h"

#include "engine/core/World.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void AP_BulletFollowPreset::Fields(engine::FieldSet<AP_BulletFollowPreset>& f) {
    AS_ActionPreset::Fields(f);
    f("ZoomMulti", &AP_BulletFollowPreset::ZoomMulti);
}

void AP_BulletFollowPreset::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.InAction = false;
    c.ObjectLookAt = &bullet;
    c.SetPosition(bullet.transform().position(), false);
    AS_ActionPreset::Shoot(bullet);
}

void AP_BulletFollowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.InAction) {
        c.ObjectLookAt = &bullet.gameObject();
        c.Follow = true;
        const bool glide = c.Detected;
        c.ActionBullet(10);
        c.SlowmotionNow(0.015f, 3);
        c.LengthMult = 0.1f;
        c.SetPosition(Beside(bullet.transform().position(), bullet.transform(), ZoomMulti, ZoomMulti), glide);
        c.CameraOffset = {-1, 0, 0};
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.HitTarget) {
        c.Follow = true;
        c.ObjectLookAt = &target.gameObject();
        const bool glide = c.Detected;
        c.ActionBullet(10);
        c.Slowmotion(0.015f, 10);
        c.LengthMult = 0.1f;
        c.SetPosition(Beside(bullet.transform().position(), bullet.transform(), ZoomMulti, ZoomMulti), glide);
        c.CameraOffset = {-1, 0, 0};
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ActionBullet(0.1f);
    c.ObjectLookAt = nullptr;
    c.SlowmotionNow(0.15f, 2.5f);
    c.Follow = true;
    c.lookAtPosition = point;
    c.SetPositionDistance(point, true);
    AS_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
