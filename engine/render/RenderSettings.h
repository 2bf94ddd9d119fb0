#pragma once
// The look of the world around the objects: the sky, fog and ambient light. One per world; the
// scene's SceneRenderSettings component sets it when the scene loads, the game changes it at
// run time (`engine::RenderSettings::Of(world()).fog = false;`), and a scene change resets it
// to these defaults before the next scene's settings apply.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings final : public WorldSystem {
public:
    /// The world's settings (installed by the host: engine::InstallModules); throws naming the
    /// module if they are not.
    static RenderSettings& Of(World& world);
    static RenderSettings* Find(const World& world);

    /// Drawn behind everything by cameras that clear to the sky (its colour times its texture,
    /// looked up by direction). nullptr: those cameras clear to their background colour.
    std::shared_ptr<Material> skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    /// Exponential-squared fog: visibility exp(-(density x distance)^2); typical 0.01.
    float fogDensity = 0.01f;
    /// Light every surface gets regardless of the sun.
    Color ambientLight{0.35f, 0.35f, 0.4f, 1};

    void Reset();
    void OnSceneUnloading() override { Reset(); }
};

} // namespace engine
