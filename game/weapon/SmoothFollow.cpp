/*
 * Places the camera each frame from its target's position and yaw. Yaw and height ease towards the
 * goal, while the horizontal distance is applied in full. A marker found under the bullet is
 * stored in target, so the search runs only while target is empty.
 */
#include "game/weapon/SmoothFollow.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/weapon/Gun.h"

namespace game {

void SmoothFollow::looktarget(engine::Transform* GivenTareget1) { target = GivenTareget1; }

void SmoothFollow::LateUpdate() {
    if (!target) {
        // Only under the bullet being chased: a marker elsewhere in the scene is not this shot's.
        const Gun* rifle = Gun::instance.get();
        engine::Transform* behind = rifle && rifle->bullet ? rifle->bullet->transform().Find(kBehindName) : nullptr;
        if (!behind) return;
        target = behind;
    }
    const float dt = world().time().deltaTime();
    engine::Transform& self = transform();
    const engine::Vec3 goal = target->position();
    const float yaw = engine::math::LerpAngle(self.eulerAngles().y, target->eulerAngles().y, rotationDamping * dt);
    // At the default damping of 2, a 0.02 s frame closes 2 * 0.02 = 4% of the height gap.
    const float y = engine::math::Lerp(self.position().y, goal.y + height, heightDamping * dt);
    engine::Vec3 placed = goal - engine::math::Euler(0, yaw, 0) * engine::math::kForward * distance;
    placed.y = y;
    self.SetPosition(placed);
    self.LookAt(goal);
}

} // namespace game
