#pragma once
// Put on a shot's impact effect: when the effect appears, every living animal within `radius`
// of it is startled (engine::AnimalAI::Startle): grazers bolt, chargers come for the hunter. A
// miss close by or a wound that does not kill scares the animal; a kill leaves no one to scare.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class ShotStartle : public engine::Behaviour {
public:
    /// Metres around the impact within which animals take fright.
    float radius = 20;

    static void Fields(engine::FieldSet<ShotStartle>& f) { f("radius", &ShotStartle::radius); }

protected:
    void Start() override;
};

} // namespace game
