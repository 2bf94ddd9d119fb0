#pragma once
// The main ray detector that flies with a bullet-camera bullet. Every physics step while the
// bullet camera is on (follow::followChk) it looks along the bullet's path, stage by stage:
//   1. the path's first obstacle within 2000 is a hit zone (else the bullet camera ends);
//   2. a hit zone is within 30 ahead (else the follow camera is let go and the view goes back);
//   3. from then on every step: the head/body cash bonus once the zone is within 1, and the
//      close ray: a zone within 10 deepens the slow motion to 0.015 (and marks the organ seen),
//      anything else gives the camera up.
// Stages only advance; a failure ends the bullet camera for the rest of the flight. The rifle
// (Gun) derives from this class for its flags; these routines never run on it.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/StaticFields.h"

namespace game {

class bulletRayHit : public engine::Behaviour {
public:
    /// Stage 1 passed: the path's first obstacle within 2000 is a hit zone.
    bool firstDetecte = false;
    /// Stage 2 passed: a hit zone is within 30 ahead.
    bool runningDetect = false;
    /// A hit zone is within 10 ahead.
    bool hitTarget = false;

    /// The head/body cash bonus has been paid for the current bullet; cleared by Gun::CamReset.
    static inline bool Bullet_hitted = false;
    /// The close ray has seen the zones named "LungAnim", "Heart" and "Brain Prefeb". Heart_s and
    /// brain_s are never cleared; lung_s is cleared when a detector starts.
    static inline bool lung_s = false;
    static inline bool Heart_s = false;
    static inline bool brain_s = false;
    static void Statics(engine::StaticSet<bulletRayHit>& s) {
        s("Bullet_hitted", &Bullet_hitted)("lung_s", &lung_s)("Heart_s", &Heart_s)("brain_s", &brain_s);
    }

    /// Ray lengths of the stages (world units).
    static constexpr float kFirstRay = 2000;
    static constexpr float kRunningRay = 30;
    static constexpr float kCloseRay = 10;
    static constexpr float kBonusRay = 1;
    /// Cash paid for a head or body seen by the bullet camera.
    static constexpr int kBonusCash = 2000;
    /// Time scale of the close ray, requested for 400 s of slow rise.
    static constexpr float kCloseTimeScale = 0.015f;

    /// Stage 1, stage 2, stage 3 (see above).
    void FirstDetected();
    void RunningDetected();
    void HittingDetect();

    static void Fields(engine::FieldSet<bulletRayHit>& f) {
        f("firstDetecte", &bulletRayHit::firstDetecte)("runningDetect", &bulletRayHit::runningDetect)(
            "hitTarget", &bulletRayHit::hitTarget);
    }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void PayBonus();
};

} // namespace game
