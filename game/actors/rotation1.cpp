/*
 * Scales the turn by frame time: at speed 5, a 0.02 s frame turns 0.1 degrees.
 */
#include "game/actors/rotation1.h"

#include "engine/core/World.h"

namespace game {

void rotation1::Update() {
    const float degrees = speed * world().time().deltaTime();
    if (x) transform().Rotate({degrees, 0, 0});
    if (y) transform().Rotate({0, degrees, 0});
    if (z) transform().Rotate({0, 0, degrees});
}

} // namespace game
