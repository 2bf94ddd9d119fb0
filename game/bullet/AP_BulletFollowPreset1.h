#pragma once
// Stock preset: rides behind the bullet a little farther back, rises above it once the bullet
// is on its way to the target, and frames the impact for 2 real seconds at time scale 0.1.
// Without an action camera it does nothing at all.

#include "engine/core/Fields.h"
#include "game/bullet/AS_ActionPreset.h"

namespace game {

class AP_BulletFollowPreset1 : public AS_ActionPreset {
public:
    /// Sideways and backwards offset (world units) of the camera from the bullet or the target.
    float ZoomMulti = 1;

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;

    static void Fields(engine::FieldSet<AP_BulletFollowPreset1>& f);
};

} // namespace game
