/*
 * Checks distances once, in Start, so an animal that comes within radius later is not startled by
 * this effect.
 */
#include "game/actors/ShotStartle.h"

#include "engine/core/World.h"
#include "engine/nav/AnimalAI.h"

namespace game {

void ShotStartle::Start() {
    const engine::Vec3 at = transform().position();
    for (engine::AnimalAI* animal : world().FindObjectsOfType<engine::AnimalAI>())
        if (engine::math::Distance(animal->transform().position(), at) <= radius) animal->Startle();
}

} // namespace game
