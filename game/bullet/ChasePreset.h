#pragma once
// The chase presets' shared reactions: at the first sight of a target the action camera rides
// beside and behind the bullet in deep slow motion, then (still beside the bullet) watches the
// target come nearer, and at the hit frames the impact point in milder slow motion. The three
// chase presets differ only in their numbers, which each gives as a ChaseTuning.
// Without an action camera a chase preset does nothing at all.

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/bullet/AS_ActionPreset.h"

namespace game {

/// What a chase preset does at one detection: how long the action lasts, the slow motion it
/// asks for, the follow distance and where the camera sits.
struct ChaseStage {
    float actionSeconds;  ///< the action camera's duration (ActionBullet)
    float timeScale;      ///< slow motion's time scale...
    float slowSeconds;    ///< ...held for this many real seconds
    bool slowAtOnce;      ///< SlowmotionNow (jump) instead of Slowmotion (ease in)
    float lengthMult;     ///< follow distance as a share of the camera's Length
    engine::Vec3 offset;  ///< the camera's CameraOffset
};

struct ChaseTuning {
    ChaseStage launch;      ///< FirstDetected: a target seen on the launch look-ahead
    ChaseStage inFlight;    ///< TargetDetected: the running look-ahead sees a target
    float hitActionSeconds; ///< TargetHited: the action's remaining duration...
    float hitTimeScale;     ///< ...and the slow motion at once
    float hitSlowSeconds;
};

class ChasePreset : public AS_ActionPreset {
public:
    /// Sideways and backwards offset (world units) of the camera from the bullet or the target.
    float ZoomMulti = 1;

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;

    template <class T>
    static void Fields(engine::FieldSet<T>& f) {
        AS_ActionPreset::Fields(f);
        f("ZoomMulti", &ChasePreset::ZoomMulti);
    }

protected:
    explicit ChasePreset(const ChaseTuning& tuning) : tuning_(tuning) {}

private:
    /// The launch and in-flight reactions: the camera moves beside the bullet and slows time.
    void Chase(const ChaseStage& stage, AS_Bullet& bullet);

    const ChaseTuning& tuning_;
};

} // namespace game
