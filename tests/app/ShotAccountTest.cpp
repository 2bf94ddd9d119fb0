#include <gtest/gtest.h>

#include <set>

#include "app/ShotAccount.h"
#include "game/bullet/AS_Bullet.h"
#include "tests/InstalledWorld.h"
#include "tests/game/bullet/Targets.h"

namespace app {
namespace {

// The bot's table and the demo's account count shots by the bullets they see launched. Removed
// objects give their slots to the next ones made, so a later bullet often has an earlier one's
// slot: it is still a shot of its own.
TEST(ShotAccount, CountsABulletThatTookAnEarlierBulletsSlot) {
    test_support::InstalledWorld world;
    ShotAccount account(world, nullptr);
    std::set<std::uint32_t> slots;
    for (int shot = 0; shot < 3; ++shot) {
        game::AS_Bullet& bullet = targets::MakeBullet(world, {0, 1, 0});
        slots.insert(bullet.gameObject().id().index);
        bullet.SetEnabled(true);  // launched
        account.OnPhysicsStep(0.02f);
        account.OnPhysicsStep(0.02f);  // the same bullet seen again is not another shot
        world.DestroyImmediate(bullet.gameObject());
    }
    ASSERT_LT(slots.size(), 3u) << "the bullets were meant to share slots";
    EXPECT_EQ(account.shots(), 3);
}

} // namespace
} // namespace app
