#pragma once
// Stock preset: rides close behind the bullet for up to 10 real seconds, time held at 0.015,
// then cuts back almost at once after the hit while time stays at 0.15 for 2.5 real seconds.
// Without an action camera it does nothing at all.

#include "engine/core/Fields.h"
#include "game/bullet/AS_ActionPreset.h"

namespace game {

class AP_BulletFollowPreset : public AS_ActionPreset {
public:
    /// Sideways and backwards offset (world units) of the camera from the bullet or the target.
    float ZoomMulti = 1;

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;

    static void Fields(engine::FieldSet<AP_BulletFollowPreset>& f);
};

} // namespace game
