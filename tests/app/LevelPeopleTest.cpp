// Level 1's people in play: after the first kill the dealer runs his escape route over the nav
// mesh, and his hit zones ride the bones of his running model: a ray from the player's post at
// where his head is now strikes his head zone, frame after frame.

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/store/MemoryStore.h"
#include "game/damage/DamageManager.h"
#include "game/damage/HitDamageZone.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace app {
namespace {

TEST(LevelPeople, ARunnersHeadZoneStaysOnHisRunningHead) {
    HostOptions options;
    options.contentDir = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("Mode", 1);
    game::GlobalScripts::CurrLevelIndex = 1;
    GameHost host(options, std::move(store));
    host.OpenScene("Game_Play");
    host.Frame();
    game::GamePlay_UI_Handler::instance->OnObjectiveOk();
    engine::World& world = host.world();

    engine::GameObject* dealer = world.Find("Level_01/Targets/Target_B");
    ASSERT_NE(dealer, nullptr);
    engine::GameObject* head = nullptr;
    for (game::Hit_Head* zone : dealer->GetComponentsInChildren<game::Hit_Head>()) head = &zone->gameObject();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(world.Find("FPSCamera"), nullptr);
    const engine::Vec3 post = world.Find("FPSCamera")->transform().position();  // where shots start

    game::DamageManager::isDead = true;  // a kill elsewhere: he runs for it
    const engine::Vec3 start = dealer->transform().position();
    float lowest = 10, highest = -10;
    for (int sample = 0; sample < 12; ++sample) {
        for (int f = 0; f < 15; ++f) host.Frame();
        const engine::Vec3 aim = head->GetComponent<engine::Collider>()->bounds().center();
        std::optional<engine::RaycastHit> hit =
            engine::Physics::Raycast(world, post, aim - post, 1000, engine::kIgnoreWalkThruLayers);
        ASSERT_TRUE(hit) << "sample " << sample;
        EXPECT_EQ(&hit->collider->gameObject(), head) << "sample " << sample << ": struck "
                                                      << engine::PathOf(hit->collider->gameObject());
        const float height = aim.y - dealer->transform().position().y;
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
    }
    EXPECT_GT(engine::math::Distance(dealer->transform().position(), start), 8) << "he ran";
    EXPECT_TRUE(dealer->GetComponent<engine::NavMeshAgent>()->hasPath());
    // The head rides the running body: at head height, bobbing with the stride.
    EXPECT_GT(lowest, 1.3f);
    EXPECT_LT(highest, 1.9f);
    EXPECT_GT(highest - lowest, 0.005f);
}

} // namespace
} // namespace app
