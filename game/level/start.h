#pragma once
// Picks the environment, the civilians and the sky of the gameplay scene by the stored mode.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"

namespace game {

class start : public engine::Behaviour {
public:
    /// Environment set-up used in mode 1.
    std::shared_ptr<const engine::Template> env;
    /// Environment set-up used in mode 2.
    std::shared_ptr<const engine::Template> env1;
    /// Civilian group shown in mode 1.
    engine::Ref<engine::GameObject> civilian;
    /// Civilian group shown in mode 2.
    engine::Ref<engine::GameObject> civilian1;
    /// Sky used in mode 2.
    std::shared_ptr<engine::Material> skybox;
    /// Entry 0: where `env` is placed; entry 1: where `env1` is placed.
    std::vector<engine::Ref<engine::Transform>> envPositionAry;

    static void Fields(engine::FieldSet<start>& f) {
        f("env", &start::env)("env1", &start::env1)("civilian", &start::civilian)("civilian1", &start::civilian1)(
            "skybox", &start::skybox)("envPositionAry", &start::envPositionAry);
    }

protected:
    void Start() override;
};

} // namespace game
