/*
 * Passes a bullet's damage, scaled by DamageMult, to the target's DamageManager with a push along
 * the bullet's forward axis; sound and base handling follow even without a manager.
 */
#include "game/damage/HitDamageZone.h"

#include "engine/physics/RaycastHit.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/DamageManager.h"

namespace game {

void HitDamageZone::Start() {
    if (!damageManage && RootObject) damageManage = RootObject->GetComponent<DamageManager>();
}

void HitDamageZone::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    const float distance = engine::math::Distance(bullet.pointShoot, hit.point);
    if (damageManage) {
        // The cast drops the fraction: 1.5 x 25 = 37.5 deals 37.
        const auto damage = static_cast<int>(DamageMult * static_cast<float>(bullet.Damage));
        const engine::Vec3 velosity = bullet.transform().forward() * static_cast<float>(bullet.HitForce);
        damageManage->ApplyDamage(damage, velosity, distance, Suffix);
    }
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

} // namespace game
