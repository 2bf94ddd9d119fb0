#pragma once
// The flags of the ray detectors that fly with the bullet during a bullet-camera shot. The rifle
// (Gun) derives from this class for its flags only; the detection stages come with the detectors.

#include "engine/core/Behaviour.h"

namespace game {

class bulletRayHit : public engine::Behaviour {
public:
    /// The head/body cash bonus has been paid for the current bullet; cleared by Gun::CamReset.
    static inline bool Bullet_hitted = false;
};

} // namespace game
