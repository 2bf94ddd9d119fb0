#pragma once
// The drawing quality of a World: one row of a table of quality levels, lowest first. The
// frame builder applies the row in use to every frame: the 3D picture is drawn at a fraction of
// the drawable and stretched to it (the interface stays sharp), image effects that the row
// turns off are left out, particles beyond the row's budget are not drawn (every system
// gives up the same share), and the sun's shadows use the row's map size (none in the cheapest
// row). Shadows can also be switched off on their own (SetShadows), whatever the row.
//
//   engine::QualitySettings::Of(world).SetLevel(0);   // the cheapest row
//
// The level lasts across scene loads; saving it is the game's business.

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct QualityLevel {
    std::string name;
    /// Fraction of the drawable's width and height the 3D picture is drawn at, 0.25..1.
    float renderScale = 1;
    /// Whether cameras' focus blur and colour filter run.
    bool focusBlur = true;
    bool colorFilter = true;
    /// Most particles drawn in one frame; 0 draws them all.
    int particleBudget = 0;
    /// Pixels a side of the sun's shadow map; 0 draws no shadows.
    int shadowMapSize = 1024;
};

class QualitySettings final : public WorldSystem {
public:
    /// The world's settings (installed by the host: engine::InstallModules); throws naming the
    /// module if they are not.
    static QualitySettings& Of(World& world);
    static const QualitySettings* Find(const World& world);

    /// "Low", "Medium", "High": lowest first.
    static const std::vector<QualityLevel>& Table();
    /// The row a fresh install draws with ("High").
    static constexpr int kDefaultLevel = 2;

    int level() const { return level_; }
    /// Clamped to the table's rows.
    void SetLevel(int level);
    const QualityLevel& current() const { return Table()[static_cast<std::size_t>(level_)]; }
    /// Whether shadows are drawn at all (on in a fresh install; the row's map size still counts).
    bool shadows() const { return shadows_; }
    void SetShadows(bool on) { shadows_ = on; }
    /// The shadow map size to draw with now: the row's, or 0 while shadows are off.
    int shadowMapSize() const { return shadows_ ? current().shadowMapSize : 0; }

private:
    int level_ = kDefaultLevel;
    bool shadows_ = true;
};

} // namespace engine
