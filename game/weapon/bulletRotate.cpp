/*
 * Turns the model each frame, multiplying on the right to stay on its own axis; 0.02 s gives 20
 * degrees.
 */
#include "game/weapon/bulletRotate.h"

#include "engine/core/World.h"

namespace game {

void bulletRotate::Update() {
    engine::Transform& self = transform();
    const float degrees = kDegreesPerSecond * world().time().deltaTime();
    self.SetRotation(self.rotation() * engine::math::AngleAxis(degrees, engine::math::kForward));
}

} // namespace game
