/*
 * Binds the names that scene files use to the behaviour classes of this folder, so that a scene
 * can create them by name. Each entry pairs one class with one string.
 */
#include "game/actors/Components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/actors/ChangeAi.h"
#include "game/actors/Charactor_Run_AI.h"
#include "game/actors/CheckAIWorking.h"
#include "game/actors/Civilian_run_AI.h"
#include "game/actors/DestroyObject.h"
#include "game/actors/Enemy.h"
#include "game/actors/PrisonDogcontroller.h"
#include "game/actors/ShotStartle.h"
#include "game/actors/Women_run.h"
#include "game/actors/rotation1.h"
#include "game/actors/triggerenter.h"
#include "game/actors/triggerscript.h"

namespace game {

void RegisterActorsComponents(engine::ComponentRegistry& registry) {
    // The string is what a scene writes as its "type", as in "type": "PrisonDogcontroller".
    // Renaming a class is harmless to scenes as long as its string stays; changing the string
    // breaks the scenes that use it.
    registry.Add<Enemy>("Enemy");
    registry.Add<Charactor_Run_AI>("Charactor_Run_AI");
    registry.Add<Civilian_run_AI>("Civilian_run_AI");
    registry.Add<Women_run>("Women_run");
    registry.Add<triggerenter>("triggerenter");
    registry.Add<triggerscript>("triggerscript");
    registry.Add<rotation1>("rotation1");
    registry.Add<DestroyObject>("DestroyObject");
    registry.Add<PrisonDogcontroller>("PrisonDogcontroller");
    registry.Add<ChangeAi>("ChangeAi");
    registry.Add<CheckAIWorking>("CheckAIWorking");
    registry.Add<ShotStartle>("ShotStartle");
}

} // namespace game
