#pragma once
// A scene's sky, fog and ambient light, set in the scene file (component type "RenderSettings").
// When it is enabled it copies its values into the world's RenderSettings; later changes go to
// RenderSettings itself.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace engine {

class SceneRenderSettings : public Component {
public:
    std::shared_ptr<Material> skybox;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    Color ambientLight{0.35f, 0.35f, 0.4f, 1};

    static void Fields(FieldSet<SceneRenderSettings>& f) {
        f("skybox", &SceneRenderSettings::skybox)("fog", &SceneRenderSettings::fog)(
            "fogColor", &SceneRenderSettings::fogColor)(
            "fogDensity", &SceneRenderSettings::fogDensity, FieldRange::AtLeast(0))(
            "ambientLight", &SceneRenderSettings::ambientLight);
    }

protected:
    void OnEnable() override;
};

} // namespace engine
