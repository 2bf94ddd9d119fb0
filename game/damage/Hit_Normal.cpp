/*
 * Plays the hit sound, then leaves the rest to the base class.
 */
#include "game/damage/Hit_Normal.h"

#include "engine/physics/RaycastHit.h"

namespace game {

void Hit_Normal::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

} // namespace game
