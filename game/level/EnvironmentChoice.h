#pragma once
// The environment the player chose on the menu's environment panel ("Environment": 0 the
// level's own look, 1 snow), applied to the level in play: under snow every surface whose
// material the table names takes the table's snow material (ground to snow, roofs to snowy
// roofs, leaves to evergreens). Sits on the scene's controller object after Game_Controller,
// so the level root is chosen when it starts.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace game {

/// One row of the snow table: surfaces drawn with `from` are drawn with `to`.
struct MaterialSwap {
    std::shared_ptr<engine::Material> from;
    std::shared_ptr<engine::Material> to;

    static void Fields(engine::FieldSet<MaterialSwap>& f) {
        f("from", &MaterialSwap::from, engine::FieldFlags::Required)("to", &MaterialSwap::to, engine::FieldFlags::Required);
    }
};

class EnvironmentChoice : public engine::Behaviour {
public:
    /// The stored choice that asks for snow.
    static constexpr int kSnow = 1;

    std::vector<MaterialSwap> snow;

    static void Fields(engine::FieldSet<EnvironmentChoice>& f) { f("snow", &EnvironmentChoice::snow); }

protected:
    void Start() override;
};

} // namespace game
