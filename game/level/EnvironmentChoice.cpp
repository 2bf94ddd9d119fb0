/*
 * Repaints the chosen level once at start, when the stored choice is snow, by swapping renderer
 * materials row by row.
 */
#include "game/level/EnvironmentChoice.h"

#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Game_Controller.h"
#include "game/services/Services.h"

namespace game {

void EnvironmentChoice::Start() {
    if (Services::store().GetInt("Environment", 0) != kSnow) return;
    Game_Controller* controller = Game_Controller::instance.get();
    if (!controller) return;
    const int level = controller->tempLevel;
    // Game_Controller stores tempLevel before checking it, so the index may still be out of range
    // here.
    if (level < 0 || level >= static_cast<int>(controller->all_Levels.size()) || !controller->all_Levels[level]) return;
    for (engine::MeshRenderer* renderer : controller->all_Levels[level]->GetComponentsInChildren<engine::MeshRenderer>(true))
        for (const MaterialSwap& swap : snow)
            if (renderer->material == swap.from) {
                renderer->material = swap.to;
                // Stops at the first match; otherwise rows A to B and B to C would turn A into C.
                break;
            }
}

} // namespace game
