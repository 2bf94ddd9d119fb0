/*
 * Gives access to the world's single settings object and puts its look back to the defaults on a
 * scene change.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Of(World& world) {
    if (RenderSettings* settings = world.GetSystem<RenderSettings>()) return *settings;
    World::ModuleNotInstalled("render settings");
}

RenderSettings* RenderSettings::Find(const World& world) { return world.GetSystem<RenderSettings>(); }

void RenderSettings::Reset() {
    // A fresh object supplies the defaults, so they live only in the header's initialisers.
    const RenderSettings defaults;
    skybox = defaults.skybox;
    fog = defaults.fog;
    fogColor = defaults.fogColor;
    fogDensity = defaults.fogDensity;
    ambientLight = defaults.ambientLight;
}

} // namespace engine
