/*
 * Turns the numbers of a ChaseTuning into calls on the action camera. Both detection handlers go
 * through Chase but differ in their guard and in what the camera looks at. They and the hit
 * handler finish with the base version, whose flags steer later events.
 */
#include "game/bullet/ChasePreset.h"

#include "engine/core/World.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void ChasePreset::Shoot(engine::GameObject& bullet) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.InAction = false;
    c.ObjectLookAt = &bullet;
    c.SetPosition(bullet.transform().position(), false);
    AS_ActionPreset::Shoot(bullet);
}

// Callers must have checked ActionCam, which is dereferenced here without a test.
void ChasePreset::Chase(const ChaseStage& stage, AS_Bullet& bullet) {
    AS_ActionCamera& c = *ActionCam;
    c.Follow = true;
    // Read before the base handler sets Detected, which happens after Chase returns; a later
    // detection finds it true and glides.
    const bool glide = c.Detected;  // the first detection of an activation jumps there
    c.ActionBullet(stage.actionSeconds);
    if (stage.slowAtOnce) c.SlowmotionNow(stage.timeScale, stage.slowSeconds);
    else c.Slowmotion(stage.timeScale, stage.slowSeconds);
    c.LengthMult = stage.lengthMult;
    c.SetPosition(Beside(bullet.transform().position(), bullet.transform(), ZoomMulti, ZoomMulti), glide);
    c.CameraOffset = stage.offset;
}

void ChasePreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    if (!ActionCam->InAction) {
        ActionCam->ObjectLookAt = &bullet.gameObject();
        Chase(tuning_.launch, bullet);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void ChasePreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    // After a hit the camera stays with the impact and is not pulled back to the bullet.
    if (!ActionCam->HitTarget) {
        ActionCam->ObjectLookAt = &target.gameObject();  // now the camera watches the target come nearer
        Chase(tuning_.inFlight, bullet);
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void ChasePreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.ActionBullet(tuning_.hitActionSeconds);
    c.ObjectLookAt = nullptr;
    c.SlowmotionNow(tuning_.hitTimeScale, tuning_.hitSlowSeconds);
    c.Follow = true;
    c.lookAtPosition = point;
    c.SetPositionDistance(point, true);
    // Sets HitTarget when cam is present, which stops further in-flight chases and keeps
    // OnBulletDestroy from clearing the camera.
    AS_ActionPreset::TargetHited(bullet, target, point);
}

} // namespace game
