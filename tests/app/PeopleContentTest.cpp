// The people templates in play: hit zones ride the animated bones (a ray finds the head where
// the running head is, not where a standing one would be), the animator's parameters drive the
// clips, and a dead body starts from the pose of the moment of death.
#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/GameContent.h"
#include "game/damage/DamageManager.h"
#include "game/damage/Hit_Civilian.h"
#include "game/damage/HitDamageZone.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kHeadBone = "Armature/Hips/Spine/Chest/Neck/Head";

struct People : ::testing::Test {
    test_support::InstalledWorld world;
    People() {
        game::RegisterAllComponents();
        for (const std::string& e : game::LoadGameContent(world, kContent)) ADD_FAILURE() << e;
        world.CreateObject("Ground").AddComponent<engine::BoxCollider>().SetSize({100, 1, 100});
        world.FindObjectOfType<engine::BoxCollider>()->transform().SetPosition({0, -0.5f, 0});
    }
    engine::GameObject& Spawn(const char* name, const engine::Vec3& at = {0, 0, 0}) {
        return world.Instantiate(*world.FindTemplate(name), at, {});
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    // The collider a ray from the side meets at `point` (from -X toward +X), if any.
    engine::GameObject* StruckAt(const engine::Vec3& point) {
        auto hit = engine::Physics::Raycast(world, point - engine::Vec3(5, 0, 0), {1, 0, 0}, 10);
        return hit ? &hit->collider->gameObject() : nullptr;
    }
};

} // namespace

TEST_F(People, TheHeadZoneRidesTheRunningHead) {
    engine::GameObject& target = Spawn("Target_Person");
    auto* animator = target.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Run(2);
    engine::Transform* head = target.transform().Find(kHeadBone);
    ASSERT_NE(head, nullptr);
    const engine::Vec3 standing = head->position();
    animator->SetBool("Run", true);
    Run(40);
    EXPECT_EQ(animator->currentState(), "Run");

    float moved = 0;
    for (int i = 0; i < 12; ++i) {
        Run(2);
        // The middle of the head: a little above the head bone, along the bone.
        const engine::Vec3 middle = head->TransformPoint({0, 0.12f, 0});
        moved = std::max(moved, glm::distance(middle, standing + engine::Vec3(0, 0.12f, 0)));
        engine::GameObject* struck = StruckAt(middle);
        ASSERT_NE(struck, nullptr) << "frame " << i;
        EXPECT_NE(struck->GetComponent<game::Hit_Head>(), nullptr) << struck->name() << " at frame " << i;
    }
    EXPECT_GT(moved, 0.05f) << "running moves the head away from where it stood";
}

TEST_F(People, ACrouchTakesTheHeadOutOfWhereAStandingHeadWas) {
    engine::GameObject& target = Spawn("Target_Guard");
    Run(2);
    const engine::Vec3 standing = target.transform().Find(kHeadBone)->TransformPoint({0, 0.12f, 0});
    ASSERT_NE(StruckAt(standing), nullptr);
    target.GetComponent<engine::Animator>()->CrossFade("Crouch", 0.2f);
    Run(40);
    engine::GameObject* struck = StruckAt(standing);
    EXPECT_TRUE(struck == nullptr || struck->GetComponent<game::Hit_Head>() == nullptr);
    EXPECT_NE(StruckAt(target.transform().Find(kHeadBone)->TransformPoint({0, 0.12f, 0})), nullptr);
}

TEST_F(People, ADeadBodyFallsFromThePoseOfTheMomentOfDeath) {
    engine::GameObject& target = Spawn("Target_Dealer");
    target.GetComponent<engine::Animator>()->SetBool("Run", true);
    Run(45);
    const engine::Vec3 hips = target.transform().Find("Armature/Hips")->position();
    const engine::Vec3 head = target.transform().Find(kHeadBone)->position();

    engine::GameObject& body = Spawn("DeadBody_Dealer_Body", target.transform().position());
    game::DamageManager::CopyTransformsRecurse(target.transform(), body.transform());
    EXPECT_LT(glm::distance(body.transform().Find(kHeadBone)->position(), head), 1e-4f);
    Run(1);
    // One frame into the fall, the body is still where the runner was ...
    EXPECT_LT(glm::distance(body.transform().Find(kHeadBone)->position(), head), 0.05f);
    Run(90);
    // ... and at the end it lies on the ground and stays there.
    const engine::Vec3 down = body.transform().Find(kHeadBone)->position();
    EXPECT_LT(down.y, 0.4f);
    EXPECT_LT(body.transform().Find("Armature/Hips")->position().y, hips.y - 0.5f);
    Run(60);
    EXPECT_LT(glm::distance(body.transform().Find(kHeadBone)->position(), down), 1e-4f);
}

TEST_F(People, EveryCivilianZoneFailsTheLevelAndEveryEnemyIsADamageTarget) {
    for (const char* name : {"Civilian", "Civilian_Woman"}) {
        engine::GameObject& civilian = Spawn(name);
        EXPECT_EQ(civilian.tag(), "Civilian") << name;
        EXPECT_EQ(civilian.GetComponentsInChildren<game::Hit_Civilian>().size(), 5u) << name;
        EXPECT_EQ(civilian.GetComponent<game::DamageManager>(), nullptr) << name;
    }
    for (const char* name : {"Target_Person", "Target_Jacket", "Target_Guard", "Target_Dealer"}) {
        engine::GameObject& target = Spawn(name);
        EXPECT_EQ(target.tag(), "Enemy") << name;
        auto* damage = target.GetComponent<game::DamageManager>();
        ASSERT_NE(damage, nullptr) << name;
        ASSERT_EQ(damage->deadbody.size(), 3u) << name;
        for (const auto& body : damage->deadbody) ASSERT_TRUE(body) << name;
        EXPECT_EQ(target.GetComponentsInChildren<game::Hit_Head>().size(), 1u) << name;
    }
}
