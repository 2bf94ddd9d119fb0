#pragma once
// Stock preset: never shows the action camera; a target seen at launch only slows time to 0.1
// for one real second, and a hit clears the camera's state at once.
// Without an action camera it does nothing at all.

#include "engine/core/Fields.h"
#include "game/bullet/AS_ActionPreset.h"

namespace game {

class AP_Slowmotion : public AS_ActionPreset {
public:
    /// Sideways and backwards offset (world units) of the camera from the bullet or the target.
    float ZoomMulti = 1;

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;

    static void Fields(engine::FieldSet<AP_Slowmotion>& f);
};

} // namespace game
