/*
 * Instantiates the bullet template at this object's position, with the identity quaternion (w
 * first).
 */
#include "game/weapon/fireOn.h"

#include "engine/core/World.h"

namespace game {

void fireOn::fire() {
    if (bullet) world().Instantiate(*bullet, transform().position(), engine::Quat{1, 0, 0, 0});
}

} // namespace game
