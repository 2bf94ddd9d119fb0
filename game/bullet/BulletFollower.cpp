#include "game/bullet/BulletFollower.h"

#include "engine/core/World.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void BulletFollower::Fields(engine::FieldSet<BulletFollower>& f) {
    AS_ActionPreset::Fields(f);
    f("ZoomMulti", &BulletFollower::ZoomMulti);
}

void BulletFollower::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.InAction = false;
    c.ObjectLookAt = &bullet;
    c.SetPosition(bullet.transform().position(), false);
    AS_ActionPreset::Shoot(bullet);
}

void BulletFollower::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.InAction) {
        c.ObjectLookAt = &bullet.gameObject();
        c.Follow = true;
        const bool glide = c.Detected;  // the first detection of an activation jumps there
        c.ActionBullet(2);
        c.Slowmotion(0.015f, 10);
        c.LengthMult = 0.2f;
        c.SetPosition(Beside(bullet.transform().position(), bullet.transform(), ZoomMulti, ZoomMulti), glide);
        c.CameraOffset = {1, 0, 0};
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void BulletFollower::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    if (!c.HitTarget) {
        c.Follow = true;
        c.ObjectLookAt = &target.gameObject();  // now the camera watches the target come nearer
        const bool glide = c.Detected;
        c.ActionBullet(2);
        c.Slowmotion(0.015f, 10);
        c.LengthMult = 0.2f;
        c.SetPosition(Beside(bullet.transform().position(), bullet.transform(), ZoomMulti, ZoomMulti), glide);
        c.CameraOffset = {1, 0, 0};
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void BulletFollower::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ActionBullet(2);
    c.ObjectLookAt = nullptr;
    c.SlowmotionNow(0.5f, 1.6f);
    c.Follow = true;
    c.lookAtPosition = point;
    c.SetPositionDistance(point, true);
    AS_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
