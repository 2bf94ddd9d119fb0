#pragma once
// The drawing module of a World. In the frame's drawing step (after every LateUpdate) it builds
// the frame from the scene (see FrameBuilder: enabled cameras by depth, meshes, lines, trails,
// particles, light, sky and fog), appends the interface and the labels (see InterfaceDrawer),
// and has the renderer draw it. Without a renderer (headless runs) it still builds the frame,
// so trails and particles move and tests can read what would be drawn.
//
//   world.AddSystem<engine::RenderSystem>(world, renderer.get());   // renderer may be nullptr
//
// The drawable is the world's screen size (World::screen(), set by the host).

#include "engine/core/World.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/InterfaceDrawer.h"

namespace engine {

class Renderer;

class RenderSystem final : public WorldSystem {
public:
    /// `renderer` must outlive the system (or be nullptr).
    explicit RenderSystem(World& world, Renderer* renderer = nullptr);

    /// Builds and draws this frame.
    void OnDraw() override;

    /// The frame built last.
    const RenderFrame& frame() const { return builder_.frame(); }
    Renderer* renderer() const { return renderer_; }
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

private:
    World* world_;
    Renderer* renderer_;
    FrameBuilder builder_;
    InterfaceDrawer interface_;
};

} // namespace engine
