/*
 * Measures the distance to the player each frame and, once it is short enough, hands over to
 * InstiateAggrasiveAnimal, which builds the replacement before retiring this object. The replaced_
 * flag limits each component to one swap.
 */
#include "game/actors/ChangeAi.h"

#include "engine/core/World.h"
#include "engine/nav/AnimalAI.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/damage/DamageManager.h"

namespace game {

void ChangeAi::Start() {
    navAgent = gameObject().GetComponent<engine::NavMeshAgent>();
    animalAI = gameObject().GetComponent<engine::AnimalAI>();
    if (engine::GameObject* player = world().FindWithTag("Player")) Target = &player->transform();
}

void ChangeAi::Update() {
    engine::GameObject* player = world().FindWithTag("Player");
    Target = player ? &player->transform() : nullptr;
    if (!Target || replaced_) return;
    distance = engine::math::Distance(Target->position(), transform().position());
    // The comparison is strict: with the default of 25, a player at exactly 25 does not trigger
    // the swap.
    if (distance < max_followdistance) InstiateAggrasiveAnimal();
}

engine::GameObject* ChangeAi::InstiateAggrasiveAnimal() {
    const DamageManager* health = gameObject().GetComponent<DamageManager>();
    // An animal without a DamageManager counts as alive, and its replacement keeps the template's
    // own health.
    if (replaced_ || !AggrasiveModel || (health && (health->killed || health->hp <= 0))) return nullptr;
    replaced_ = true;
    engine::World& w = world();
    engine::Transform& self = transform();
    engine::GameObject& charger = w.Instantiate(*AggrasiveModel, self.position(), self.rotation(), self.parent());
    // Health is then capped, not copied: 40 left against a template's 100 gives 40, but 100
    // against 60 gives 60.
    DamageManager::CopyTransformsRecurse(self, charger.transform());
    // A wounded animal stays wounded.
    if (DamageManager* chargerHealth = charger.GetComponent<DamageManager>(); chargerHealth && health)
        chargerHealth->hp = std::min(chargerHealth->hp, health->hp);
    w.Destroy(gameObject());
    gameObject().SetActive(false);
    return &charger;
}

} // namespace game
