/*
 * Compares the screen's sides every frame and switches the panel only on a change; a square
 * screen, say 800 by 800, hides it.
 */
#include "game/ui/RotatePrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void RotatePrompt::Start() { LateUpdate(); }

void RotatePrompt::LateUpdate() {
    if (!panel) return;
    const engine::Vec2 screen = world().screen().size();
    const bool upright = Upright(screen.x, screen.y);
    if (panel->activeSelf() != upright) panel->SetActive(upright);
}

} // namespace game
