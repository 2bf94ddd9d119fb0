/*
 * Connects the gameplay interface's component types to the names under which scene files ask for
 * them.
 */
#include "game/ui/Components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/AutoType.h"
#include "game/ui/BulletCameraHud.h"
#include "game/ui/GamePlayButton.h"
#include "game/ui/GamePlayControls.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/ui/InfraredController.h"
#include "game/ui/ThermalCamView.h"
#include "game/ui/PanelButtonReports.h"
#include "game/ui/RotatePrompt.h"
#include "game/ui/ShootingButton.h"
#include "game/ui/TypingText.h"
#include "game/ui/TypingText1.h"

namespace game {

// BriefingTypewriter is not registered itself: its constructor is protected and needs a message
// table, so the two concrete typewriters stand in the list instead.
void RegisterUiComponents(engine::ComponentRegistry& registry) {
    // The string is what a scene file gives as "type", as in {"type": "GamePlayButton"}. Changing
    // one means changing the scenes that use it, and the mixed casing of names such as pause_Home
    // and pause_restart is part of the name.
    registry.Add<GamePlay_UI_Handler>("GamePlay_UI_Handler");
    registry.Add<InfraredController>("InfraredController");
    registry.Add<ThermalCamView>("ThermalCamView");
    registry.Add<GamePlayButton>("GamePlayButton");
    registry.Add<GamePlayControls>("GamePlayControls");
    registry.Add<ShootingButton>("ShootingButton");
    registry.Add<BulletCameraHud>("BulletCameraHud");
    registry.Add<RotatePrompt>("RotatePrompt");
    registry.Add<TypingText>("TypingText");
    registry.Add<TypingText1>("TypingText1");
    registry.Add<AutoType>("AutoType");
    registry.Add<Success_Home>("Success_Home");
    registry.Add<Success_Next>("Success_Next");
    registry.Add<Success_Restart>("Success_Restart");
    registry.Add<Fail_Home>("Fail_Home");
    registry.Add<Fail_Restart>("Fail_Restart");
    registry.Add<pause_Home>("pause_Home");
    registry.Add<pause_restart>("pause_restart");
    registry.Add<pause_resume>("pause_resume");
}

} // namespace game
