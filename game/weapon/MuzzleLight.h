#pragma once
// The light of the muzzle flash: the Light on this object shines while the flash's
// ParticleSystem on it has sparks alive (a shot's burst, or the bullet camera's longer glow), so
// the rifle, the hands and what stands near the post light up with each shot, at night above all.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class MuzzleLight : public engine::Behaviour {
public:
    static void Fields(engine::FieldSet<MuzzleLight>&) {}

protected:
    void LateUpdate() override;
};

} // namespace game
