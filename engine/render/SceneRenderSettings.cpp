/*
 * Each enabling overwrites all five world settings, so earlier run-time changes to them are lost;
 * the skybox material is shared, not cloned.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void SceneRenderSettings::OnEnable() {
    RenderSettings& settings = RenderSettings::Of(world());
    settings.skybox = skybox;
    settings.fog = fog;
    settings.fogColor = fogColor;
    settings.fogDensity = fogDensity;
    settings.ambientLight = ambientLight;
}

} // namespace engine
