#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

QualitySettings& QualitySettings::Of(World& world) {
    if (QualitySettings* settings = world.GetSystem<QualitySettings>()) return *settings;
    World::ModuleNotInstalled("quality settings");
}

const QualitySettings* QualitySettings::Find(const World& world) { return world.GetSystem<QualitySettings>(); }

const std::vector<QualityLevel>& QualitySettings::Table() {
    // The colour filter stays on in every row: the game draws its thermal view with it.
    static const std::vector<QualityLevel> table = {
        {"Low", 0.6f, false, true, 150, 0},
        {"Medium", 0.8f, false, true, 400, 512},
        {"High", 1.0f, true, true, 0, 1024},
    };
    return table;
}

void QualitySettings::SetLevel(int level) { level_ = std::clamp(level, 0, static_cast<int>(Table().size()) - 1); }

} // namespace engine
