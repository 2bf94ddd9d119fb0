#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem(World& world, Renderer* renderer) : world_(&world), renderer_(renderer) {}

void RenderSystem::OnDraw() {
    const Vec2 screen = Camera::ScreenSize(*world_);
    builder_.Build(*world_, static_cast<int>(screen.x), static_cast<int>(screen.y));
    interface_.Draw(*world_, screen, builder_.frame().overlay);
    if (renderer_) renderer_->Draw(builder_.frame());
}

} // namespace engine
