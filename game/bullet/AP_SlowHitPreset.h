#pragma once
// Stock preset: slows time a little at launch; once the bullet is on its way to the target the
// camera watches it come in from beside the target, time almost stopped (0.02); a hit seen
// without that keeps to a framing of the impact.
// Without an action camera it does nothing at all.

#include "engine/core/Fields.h"
#include "game/bullet/AS_ActionPreset.h"

namespace game {

class AP_SlowHitPreset : public AS_ActionPreset {
public:
    /// Sideways and backwards offset (world units) of the camera from the bullet or the target.
    float ZoomMulti = 1;

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;

    static void Fields(engine::FieldSet<AP_SlowHitPreset>& f);
};

} // namespace game
