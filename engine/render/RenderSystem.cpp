/*
 * Runs one frame's drawing in a fixed order: the scene is built first, the interface is then added
 * to that frame's overlay, and the renderer, if present, gets the finished result.
 */
#include "engine/render/RenderSystem.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/gl/Renderer.h"

namespace engine {

RenderSystem::RenderSystem(World& world, Renderer* renderer) : world_(&world), renderer_(renderer) {}

void RenderSystem::OnDraw() {
    const Vec2 screen = world_->screen().size();
    builder_.Build(*world_, static_cast<int>(screen.x), static_cast<int>(screen.y));
    interface_.Draw(*world_, screen, builder_.frame().overlay);
    if (const std::optional<Rect>& window = interface_.sceneWindow()) {
        // Screen pixels run down from the top; the drawable's run up from the bottom.
        const int x0 = static_cast<int>(std::floor(window->x));
        // Edges round outward so partly covered pixels still count: y 100.5 and height 50 on a 600
        // pixel screen give rows 100 to 151, so y 449 and height 51.
        const int x1 = static_cast<int>(std::ceil(window->x + window->width));
        const int top = static_cast<int>(std::floor(window->y));
        const int bottom = static_cast<int>(std::ceil(window->y + window->height));
        builder_.frame().sceneWindow = {x0, static_cast<int>(screen.y) - bottom, x1 - x0, bottom - top};
    }
    if (renderer_) renderer_->Draw(builder_.frame());
}

} // namespace engine
