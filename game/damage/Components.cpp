/*
 * Makes the damage behaviours available by name: hit zones, hit sound, target and character
 * health, score, kill camera and health bar. Scene data selects one through its "type" entry, so
 * these strings must keep matching that data.
 */
#include "game/damage/Components.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "game/damage/AS_SoundOnHit.h"
#include "game/damage/Change_Health_Bar.h"
#include "game/damage/DamageCharacter.h"
#include "game/damage/DamageManager.h"
#include "game/damage/HitDamageZone.h"
#include "game/damage/KillCamera.h"
#include "game/damage/Hit_Civilian.h"
#include "game/damage/Hit_Normal.h"
#include "game/damage/ScoreManager.h"
#include "game/damage/damageGiver.h"

namespace game {

void RegisterDamageComponents(engine::ComponentRegistry& registry) {
    // The base zone has a name of its own too, so a zone can be placed that shows its decay effect
    // and takes no health.
    registry.Add<AS_BulletHiter>("AS_BulletHiter");
    registry.Add<Hit_Head>("Hit_Head");
    registry.Add<Hit_Body>("Hit_Body");
    registry.Add<Hit_Brain>("Hit_Brain");
    registry.Add<Hit_Heart>("Hit_Heart");
    registry.Add<Hit_Normal>("Hit_Normal");
    registry.Add<Hit_Civilian>("Hit_Civilian");
    registry.Add<AS_SoundOnHit>("AS_SoundOnHit");
    registry.Add<DamageManager>("DamageManager");
    registry.Add<ScoreManager>("ScoreManager");
    registry.Add<KillCamera>("KillCamera");
    registry.Add<DamageCharacter>("DamageCharacter");
    registry.Add<damageGiver>("damageGiver");
    registry.Add<Change_Health_Bar>("Change_Health_Bar");
}

} // namespace game
