/*
 * Raises the shared bullet-camera flag before the base preset reacts to a detection, so whatever
 * that reaction runs already reads true.
 */
#include "game/bullet/follow.h"

namespace game {

void follow::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    followChk = true;
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void follow::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) {
    followChk = true;
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

} // namespace game
