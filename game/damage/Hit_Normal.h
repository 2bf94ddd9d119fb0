#pragma once
// A hit zone without damage (a helmet, a prop worn by a target): a hit sound and the decay effect.

#include "game/damage/AS_BulletHiter.h"

namespace game {

class Hit_Normal : public AS_BulletHiter {
public:
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
};

} // namespace game
