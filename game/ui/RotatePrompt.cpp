#include "game/ui/RotatePrompt.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace game {

void RotatePrompt::Start() { LateUpdate(); }

void RotatePrompt::LateUpdate() {
    if (!panel) return;
    const engine::Vec2 screen = engine::UiSystem::Of(world()).screenSize();
    const bool upright = Upright(screen.x, screen.y);
    if (panel->activeSelf() != upright) panel->SetActive(upright);
}

} // namespace game
