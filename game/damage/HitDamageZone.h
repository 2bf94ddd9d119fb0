#pragma once
// A hit zone that damages its target: head, body, brain or heart. A hit takes DamageMult x the
// bullet's damage off the target's DamageManager and tells it the kind of hit (Suffix), then
// plays a hit sound and the zone's decay effect.

#include "engine/core/Fields.h"
#include "game/damage/AS_BulletHiter.h"

namespace game {

class DamageManager;

class HitDamageZone : public AS_BulletHiter {
public:
    /// Kind of hit passed to the target: 2 a kill shot (head, brain, heart), 0 the body. It
    /// selects the dead-body variant and the score bonus.
    int Suffix = 0;
    /// Multiplier on the bullet's damage.
    float DamageMult = 1;
    static constexpr float kMaxDamageMult = 1000;
    /// The target's health; taken from RootObject before the first frame when empty.
    engine::Ref<DamageManager> damageManage;

    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;

    template <class T>
    static void Fields(engine::FieldSet<T>& f) {
        AS_BulletHiter::Fields(f);
        f("Suffix", &HitDamageZone::Suffix)(
            "DamageMult", &HitDamageZone::DamageMult, engine::FieldRange::Between(0, kMaxDamageMult))(
            "damageManage", &HitDamageZone::damageManage);
    }

protected:
    HitDamageZone(int suffix, float damageMult) : Suffix(suffix), DamageMult(damageMult) {}
    void Start() override;
};

/// A head: a kill shot at three times the bullet's damage.
class Hit_Head : public HitDamageZone {
public:
    Hit_Head() : HitDamageZone(2, 3) {}
};

/// A body: the bullet's damage.
class Hit_Body : public HitDamageZone {
public:
    Hit_Body() : HitDamageZone(0, 1) {}
};

/// An animal's brain: a kill shot at three times the bullet's damage.
class Hit_Brain : public HitDamageZone {
public:
    Hit_Brain() : HitDamageZone(2, 3) {}
};

/// An animal's heart: a kill shot at three times the bullet's damage.
class Hit_Heart : public HitDamageZone {
public:
    Hit_Heart() : HitDamageZone(2, 3) {}
};

} // namespace game
