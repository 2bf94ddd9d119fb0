/*
 * Ties each menu component type to the string under which the engine's registry knows it.
 */
#include "game/menu/Components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/menu/CameraLookSc.h"
#include "game/menu/Guns_Selection.h"
#include "game/menu/HuntingSelection.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenuScript.h"
#include "game/menu/ModeSelection.h"
#include "game/menu/MoreGames.h"
#include "game/menu/RateUS.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/inapppanel.h"

namespace game {

void RegisterMenuComponents(engine::ComponentRegistry& registry) {
    // The registered name is a string of its own, so renaming a C++ class does not change it.
    // Whatever finds a component by name depends on the string, which is why it should stay
    // stable.
    registry.Add<MainMenuScript>("MainMenuScript");
    registry.Add<ModeSelection>("ModeSelection");
    registry.Add<LevelSelection>("LevelSelection");
    registry.Add<HuntingSelection>("HuntingSelection");
    registry.Add<Guns_Selection>("Guns_Selection");
    registry.Add<SettingPanel>("SettingPanel");
    registry.Add<CameraLookSc>("CameraLookSc");
    registry.Add<MoreGames>("MoreGames");
    registry.Add<RateUS>("RateUS");
    registry.Add<inapppanel>("inapppanel");
}

} // namespace game
