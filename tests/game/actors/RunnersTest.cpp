// Runners, fleeing civilians and companions on a small level with a nav mesh: a target bolts
// when the player comes near and fails the level by escaping through a "Fail" volume, civilians
// run after a kill and stop for good once one of them is shot, a companion follows her leader.

#include <gtest/gtest.h>

#include "../services/TestGame.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointMover.h"
#include "engine/ui/Text.h"
#include "game/actors/Charactor_Run_AI.h"
#include "game/actors/Civilian_run_AI.h"
#include "game/actors/Women_run.h"
#include "game/damage/DamageManager.h"
#include "game/damage/Hit_Civilian.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/Gun.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A person: an animator with "Run" and "Died", a capsule that meets triggers, a notice trigger
// on layer 2, an agent and a path follower that wait switched off, and a body zone.
std::string Person(const char* name, const char* tag, const char* behaviour, float x, float z, const char* path,
                   const char* zone = "Hit_Civilian") {
    return fmt::format(R"({{"name": "{0}", "tag": "{1}", "layer": 2, "position": [{3}, 0, {4}], "components": [
        {{"type": "Animator", "controller": {{"parameters": [{{"name": "Run", "type": "bool"}}, {{"name": "Died", "type": "bool"}}],
          "states": [{{"name": "Idle", "clip": "Still"}}], "defaultState": "Idle"}}, "clips": [{{"name": "Still", "length": 1}}]}},
        {{"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}},
        {{"type": "SphereCollider", "isTrigger": true, "radius": 8}},
        {{"type": "NavMeshAgent", "enabled": false, "speed": 6, "acceleration": 30}},
        {{"type": "WaypointMover", "enabled": false, "waypoints": ["{5}"]}},
        {{"type": "{2}"}}],
      "children": [{{"name": "Body", "position": [0, 1, 0], "components": [
        {{"type": "BoxCollider", "size": [0.4, 0.6, 0.3]}}, {{"type": "{6}", "RootObject": "/Level/{0}"}}]}}]}})",
                       name, tag, behaviour, x, z, path, zone);
}

class RunnersTest : public ::testing::Test {
protected:
    RunnersTest() {
        game::Hit_Civilian::CivilianDead = false;
        game::DamageManager::isDead = false;
        const std::string level = fmt::format(R"([{{"name": "Level", "components": [{{"type": "NavMeshSurface", "settings": {{"cellSize": 0.25}}}}],
          "children": [
            {{"name": "Ground", "position": [0, -0.5, 0], "components": [{{"type": "BoxCollider", "size": [80, 1, 80]}}]}},
            {{"name": "Fail", "tag": "Fail", "layer": 2, "position": [0, 1, 20],
              "components": [{{"type": "BoxCollider", "isTrigger": true, "size": [40, 2, 4]}}]}},
            {{"name": "Escape", "position": [0, 0, 32]}},
            {{"name": "Refuge", "position": [-30, 0, -20]}},
            {}, {}, {}, {}]}},
          {{"name": "Player", "tag": "Player", "position": [30, 0, -30],
            "components": [{{"type": "CharacterController", "center": [0, 0.9, 0]}}]}}])",
            Person("Runner", "Enemy", "Charactor_Run_AI", 0, 0, "/Level/Escape", "Hit_Body"),
            Person("Civilian", "Civilian", "Civilian_run_AI", 10, -10, "/Level/Refuge"),
            Person("Other", "Civilian", "Civilian_run_AI", -10, -10, "/Level/Refuge"),
            Person("Woman", "Civilian", "Women_run", 2, -2, "/Level/Escape"));
        game.Build(level.c_str());
        game.Object("Level/Woman").GetComponent<game::Women_run>()->Enemy = &game.Object("Level/Runner");

        engine::GameObject& controller = game.world.CreateObject("GameController");
        failedPanel = &game.world.CreateObject("FailedPanel");
        failedPanel->SetActive(false);
        failedText = &game.world.CreateObject("FailedText").AddComponent<engine::Text>();
        screen = &controller.AddComponent<game::GamePlay_UI_Handler>();
        screen->failedPanel = failedPanel;
        screen->failedText = failedText;
        rifle = &game.world.CreateObject("Rifle").AddComponent<game::Gun>();
        rifle->SetEnabled(false);  // only its scope flag is of interest here
        game::Gun::instance = rifle;
        game.Frames(1);
    }

    engine::NavMeshAgent& AgentOf(const char* name) { return *game.Object(name).GetComponent<engine::NavMeshAgent>(); }
    bool Running(const char* name) {
        engine::GameObject& person = game.Object(name);
        return person.GetComponent<engine::NavMeshAgent>()->enabled() &&
               person.GetComponent<engine::WaypointMover>()->enabled() &&
               person.GetComponent<engine::Animator>()->GetBool("Run");
    }
    void PlayerTo(const engine::Vec3& at) { game.Object("Player").transform().SetPosition(at); }

    game::test::TestGame game;
    game::GamePlay_UI_Handler* screen = nullptr;
    engine::GameObject* failedPanel = nullptr;
    engine::Text* failedText = nullptr;
    game::Gun* rifle = nullptr;
};

TEST_F(RunnersTest, ARunnerBoltsWhenThePlayerComesNearAndFailsTheLevelByEscapingThroughFail) {
    game.Frames(30);
    EXPECT_FALSE(Running("Level/Runner"));  // the player is far off

    rifle->Zooming = true;
    PlayerTo({0, 0, -6});
    game.Frames(2);
    EXPECT_TRUE(Running("Level/Runner"));
    EXPECT_FALSE(rifle->Zooming);  // the scope view is left at once

    // Through the volume (z 18..22) and out of it, on its way to the escape point.
    for (int frame = 0; frame < 60 * 10 && !failedPanel->activeSelf(); ++frame) game.Frames(1);
    ASSERT_TRUE(failedPanel->activeSelf());
    EXPECT_GT(game.Object("Level/Runner").transform().position().z, 22);
    EXPECT_EQ(failedText->text, "Target Got away…");
    EXPECT_TRUE(screen->levelEnded());
}

TEST_F(RunnersTest, AnEscapeAfterTheLevelEndedLeavesItsReason) {
    PlayerTo({0, 0, -6});
    game.Frames(2);
    ASSERT_TRUE(Running("Level/Runner"));
    screen->Level_Failed();  // time ran out first
    failedText->text = "Time up";
    game.world.time().SetTimeScale(1);  // only to let the runner get out quickly
    for (int frame = 0; frame < 60 * 10; ++frame) game.Frames(1);
    EXPECT_GT(game.Object("Level/Runner").transform().position().z, 22);
    EXPECT_EQ(failedText->text, "Time up");
}

TEST_F(RunnersTest, AKillMakesEveryCivilianRunAndTheirCompanionFollowsHerLeader) {
    game.Frames(30);
    EXPECT_FALSE(Running("Level/Civilian"));
    game::DamageManager::isDead = true;  // a target died
    game.Frames(1);
    EXPECT_TRUE(Running("Level/Civilian"));
    EXPECT_TRUE(Running("Level/Other"));
    const engine::Vec3 start = game.Object("Level/Civilian").transform().position();
    game.Frames(60);
    EXPECT_GT(engine::math::Distance(game.Object("Level/Civilian").transform().position(), start), 3);

    // The companion: 0.2 s after her leader's path follower comes on.
    EXPECT_FALSE(Running("Level/Woman"));
    game.Object("Level/Runner").GetComponent<engine::WaypointMover>()->SetEnabled(true);
    game.Frames(11);  // 0.183 s
    EXPECT_FALSE(Running("Level/Woman"));
    game.Frames(3);
    EXPECT_TRUE(Running("Level/Woman"));
}

TEST_F(RunnersTest, ACompanionWhoseLeaderIsGoneNeverRuns) {
    game.world.Destroy(game.Object("Level/Runner"));
    game.Frames(60);
    EXPECT_FALSE(Running("Level/Woman"));
}

TEST_F(RunnersTest, TheCivilianPlayerTriggerRunsHalfASecondLaterUnlessACivilianWasShot) {
    PlayerTo({10, 0, -5});  // inside the civilian's notice range, outside the runner's
    game.Frames(29);        // 0.48 s
    EXPECT_FALSE(Running("Level/Civilian"));
    game.Frames(3);
    EXPECT_TRUE(Running("Level/Civilian"));

    game::Hit_Civilian::CivilianDead = true;  // shot earlier: the trigger no longer starts one
    PlayerTo({-10, 0, -5});
    game.Frames(60);
    EXPECT_FALSE(Running("Level/Other"));
}

TEST_F(RunnersTest, OnceACivilianIsShotEveryCivilianStopsForGoodEvenAfterAKill) {
    game::DamageManager::isDead = true;
    game.Frames(30);
    ASSERT_TRUE(Running("Level/Other"));
    // The shot: the zone's civilian sequence, as the bullet runs it.
    game::Hit_Civilian& zone = *game.Object("Level/Civilian/Body").GetComponent<game::Hit_Civilian>();
    zone.RootObject = &game.Object("Level/Civilian");
    game::Hit_Civilian::CivilianDead = true;
    for (engine::Mover* mover : zone.RootObject->GetComponents<engine::Mover>()) mover->StopMoving();

    const engine::Vec3 civilianAt = game.Object("Level/Civilian").transform().position();
    game.Frames(1);
    const engine::Vec3 otherAt = game.Object("Level/Other").transform().position();
    for (int frame = 0; frame < 120; ++frame) {
        game.Frames(1);
        for (const char* name : {"Level/Civilian", "Level/Other"}) {
            ASSERT_FALSE(AgentOf(name).enabled()) << name << " frame " << frame;
            ASSERT_FALSE(game.Object(name).GetComponent<game::Civilian_run_AI>()->enabled()) << name;
        }
    }
    EXPECT_EQ(game.Object("Level/Civilian").transform().position(), civilianAt);
    EXPECT_EQ(game.Object("Level/Other").transform().position(), otherAt);
}

} // namespace
