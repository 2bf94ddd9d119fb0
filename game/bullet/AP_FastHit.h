#pragma once
// Stock preset: a target seen at launch only eases time towards half speed; a target seen in
// flight cuts to a view of it for 2 real seconds while the bullet comes in.
// Without an action camera it does nothing at all.

#include "engine/core/Fields.h"
#include "game/bullet/AS_ActionPreset.h"

namespace game {

class AP_FastHit : public AS_ActionPreset {
public:
    /// Sideways and backwards offset (world units) of the camera from the bullet or the target.
    float ZoomMulti = 1;

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;

    static void Fields(engine::FieldSet<AP_FastHit>& f);
};

} // namespace game
