#pragma once
// The preset that moves no camera: it raises the bullet-camera flag whenever a target is seen
// ahead of a bullet, and the flag itself, shared by the rifle, the bullet, the aim ray and the ray
// detectors: a target is in the bullet's or the aim's path, so the rifle may run its follow shot.

#include "engine/core/StaticFields.h"
#include "game/bullet/AS_ActionPreset.h"

namespace game {

class follow : public AS_ActionPreset {
public:
    /// Set by every shot (true when the aim dot was green), by the aim ray while no bullet flies
    /// and by this preset's detections; cleared when the bullet is removed, and by the detectors
    /// when they give up the bullet camera.
    static inline bool followChk = false;
    static void Statics(engine::StaticSet<follow>& s) { s("followChk", &followChk); }

    /// followChk := true, then the base reaction.
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point) override;
};

} // namespace game
