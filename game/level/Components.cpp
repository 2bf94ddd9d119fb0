/*
 * Ties a name to each component class of the level folder, so that a ComponentRegistry can know
 * the type by that string.
 */
#include "game/level/Components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/level/EnvironmentChoice.h"
#include "game/level/GamePlay_Script.h"
#include "game/level/Game_Controller.h"
#include "game/level/MissionController.h"
#include "game/level/ObjectiveHandler.h"
#include "game/level/OpeningFlight.h"
#include "game/level/ShownWithLevel.h"
#include "game/level/LevelsContoller.h"
#include "game/level/Timer.h"
#include "game/level/start.h"

namespace game {

// Each string repeats its class name to the letter, odd spelling and lower-case `start` included.
// Data that names a type must use the same spelling, so a renamed string needs that data changed
// with it.
void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Add<Game_Controller>("Game_Controller");
    registry.Add<GamePlay_Script>("GamePlay_Script");
    registry.Add<MissionController>("MissionController");
    registry.Add<ObjectiveHandler>("ObjectiveHandler");
    registry.Add<OpeningFlight>("OpeningFlight");
    registry.Add<ShownWithLevel>("ShownWithLevel");
    registry.Add<start>("start");
    registry.Add<Timer>("Timer");
    registry.Add<EnvironmentChoice>("EnvironmentChoice");
    registry.Add<LevelsContoller>("LevelsContoller");
}

} // namespace game
