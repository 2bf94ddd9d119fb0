/*
 * Checks how LevelsContoller prepares a hunting slot: which ground it switches on, where it puts
 * the animals, and what it writes to the global enemy count and the timer. HuntingScene stores the
 * slot in GlobalScripts, builds a scene from JSON and runs one frame, so the controller has done
 * its start-up work before a test reads the results. Slots 0, 4, 5 and 9 are tried on hand-built
 * grounds; 11, 12 and 13 are tried with animals scattered over spawn points. GlobalScripts is
 * static and outlives a scene, so the slot must be written before the scene is built.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "game/damage/DamageManager.h"
#include "game/level/LevelsContoller.h"
#include "game/level/Timer.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

using engine::GameObject;

TEST(LevelsContollerTemplates, SlotsThreeFourSixAndSevenBorrowOtherEntries) {
    // Slots 3 and 4 take entries 0 and 1, while 6 and 7 swap with each other; the remaining slots
    // map to themselves.
    const int expected[15] = {0, 1, 2, 0, 1, 5, 7, 6, 8, 9, 10, 11, 12, 13, 14};
    for (int slot = 0; slot < 15; ++slot) EXPECT_EQ(LevelsContoller::TemplateIndex(slot), expected[slot]) << slot;
}

// A hunting scene: a timer with its own limits (30 s), ten hand-built grounds (ground n holds
// n % 3 animals), the open ground, `points` spawn points and two player posts.
struct HuntingScene {
    HuntingScene(int slot, std::vector<int> targetCount, int points = 3) {
        GlobalScripts::CurrLevelIndex = slot;
        // No case expects 99, so a later reading of 0 or 3 shows that the controller replaced the
        // old count instead of adding to it.
        GlobalScripts::totalEnemy = 99;
        game.world.AddTemplate("Deer", engine::Template::FromJson("Deer", R"({"name": "Deer", "tag": "Enemy",
            "components": [{"type": "DamageManager"}]})"_json, "Deer.json"));
        nlohmann::json grounds = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) {
            nlohmann::json ground = {{"name", "Ground_" + std::to_string(i)}, {"active", false}, {"children", nlohmann::json::array()}};
            // Ground 5 gets 5 % 3 = 2 animals, ground 4 gets one, and grounds 0 and 9 get none.
            for (int a = 0; a < i % 3; ++a)
                ground["children"].push_back({{"name", "Deer_" + std::to_string(a)}, {"components", {{{"type", "DamageManager"}}}}});
            // Rock carries no DamageManager, so ground 5 has three children but must count as two
            // targets.
            ground["children"].push_back({{"name", "Rock"}});
            grounds.push_back(ground);
        }
        nlohmann::json spawns = nlohmann::json::array();
        // Three points stand at x 0, 10 and 20 with yaw 0, 30 and 60, so an animal's position
        // tells which point it took and its rotation can be checked against the same point.
        for (int i = 0; i < points; ++i)
            spawns.push_back({{"name", "Spawn_" + std::to_string(i)}, {"position", {i * 10.0, 0, 50}}, {"rotation", {0, i * 30.0, 0}}});
        nlohmann::json timeCount = nlohmann::json::array();
        // Limits of 100 + slot can't be confused with the 30 s that the Timer component is given
        // below.
        for (int i = 0; i < 15; ++i) timeCount.push_back(100 + i);
        nlohmann::json controllerFields = {{"type", "LevelsContoller"}, {"Targets_Root", "/Spawns"}, {"Player_Root", "/Posts"},
                                           {"AllLevels", "/AllLevels"}, {"OpenGround", "/OpenGround"}};
        controllerFields["TimeCount"] = timeCount;
        controllerFields["TargetCount"] = targetCount;
        controllerFields["TargetsObject"] = std::vector<std::string>(15, "Deer");
        nlohmann::json scene = nlohmann::json::parse(R"([
            {"name": "Controller", "components": []},
            {"name": "AllLevels"},
            {"name": "OpenGround", "active": false},
            {"name": "Spawns"},
            {"name": "Posts", "children": [{"name": "Post_A", "position": [1, 2, 3], "rotation": [0, 45, 0]}, {"name": "Post_B"}]},
            {"name": "Player", "active": false}
        ])");
        scene[0]["components"].push_back({{"type", "Timer"}, {"timelevel_wise", std::vector<float>(15, 30.0f)}});
        scene[0]["components"].push_back(controllerFields);
        scene[1]["children"] = grounds;
        scene[3]["children"] = spawns;
        engine::SceneLoader::Build(game.world, scene);
        controller = game.world.FindObjectOfType<LevelsContoller>();
        game.Frames(1);
    }
    /// The animals created by the controller, in creation order.
    std::vector<GameObject*> Placed() const {
        // Animals on the hand-built grounds are children of their ground, so searching only the
        // roots leaves them out.
        std::vector<GameObject*> placed;
        for (GameObject* root : game.world.roots())
            if (root->name().rfind("Deer_", 0) == 0) placed.push_back(root);
        return placed;
    }
    // Index 10 stands for the open ground, so comparing one list proves both that the right ground
    // is on and that the others are off.
    std::vector<int> ActiveGrounds() {
        std::vector<int> active;
        for (int i = 0; i < 10; ++i)
            if (game.Active(("AllLevels/Ground_" + std::to_string(i)).c_str())) active.push_back(i);
        if (game.Active("OpenGround")) active.push_back(10);
        return active;
    }

    // Owns the world that `controller` points into, so that pointer is good only while this scene
    // lives.
    test::TestGame game;
    LevelsContoller* controller = nullptr;
};

const std::vector<int> kThreeEach(15, 3);

TEST(HuntingLevel, AHandBuiltSlotSwitchesOnOnlyItsGroundAndItsTargetsAreTheAnimalsOnIt) {
    struct Case {
        int slot;
        int targets;
    };
    for (const Case c : {Case{5, 2}, Case{0, 0}, Case{4, 1}, Case{9, 0}}) {
        SCOPED_TRACE(c.slot);
        HuntingScene scene(c.slot, kThreeEach);
        // The ground follows the slot itself: slot 4 must show ground 4, although TemplateIndex(4)
        // is 1.
        EXPECT_EQ(scene.ActiveGrounds(), std::vector<int>{c.slot});
        EXPECT_TRUE(scene.Placed().empty()) << "hand-built slots scatter nothing";
        // The enemy count comes from the animals found on the ground, while Total_TargetCount
        // still holds the 3 taken from TargetCount.
        EXPECT_EQ(GlobalScripts::totalEnemy, c.targets);
        EXPECT_EQ(scene.controller->Total_TargetCount, 3);
        EXPECT_EQ(scene.controller->RandomPostions.size(), 3u);
        EXPECT_EQ(scene.controller->PlayerPostions.size(), 2u);
    }
}

TEST(HuntingLevel, ThreeAnimalsOnThreeSpawnPointsTakeOnePointEach) {
    HuntingScene scene(12, kThreeEach);
    EXPECT_EQ(scene.ActiveGrounds(), std::vector<int>{10});
    const std::vector<GameObject*> placed = scene.Placed();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0]->name(), "Deer_0");
    EXPECT_EQ(placed[2]->name(), "Deer_2");
    // Collects the index of the point each animal stands on; three different indexes for three
    // animals mean that no point was used twice.
    std::set<int> points;
    for (const GameObject* animal : placed)
        for (int i = 0; i < 3; ++i)
            if (engine::math::Distance(animal->transform().position(), scene.controller->RandomPostions[i]->transform().position()) < 1e-4f) {
                points.insert(i);
                EXPECT_LT(engine::math::Angle(animal->transform().rotation(), scene.controller->RandomPostions[i]->transform().rotation()), 0.01f);
            }
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(scene.controller->isallocated, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(GlobalScripts::totalEnemy, 3);
}

TEST(HuntingLevel, MoreAnimalsThanSpawnPointsPlacesWhatFitsAndCountsOnlyThose) {
    std::vector<int> counts(15, 0);
    // Five animals are asked for but two points exist. A count of 5 could never be brought to zero
    // by killing the two that stand.
    counts[13] = 5;
    HuntingScene scene(13, counts, 2);
    EXPECT_EQ(scene.Placed().size(), 2u);
    EXPECT_EQ(GlobalScripts::totalEnemy, 2) << "the level can still be won";
    EXPECT_TRUE(scene.game.Logged("Hunting slot 13: 2 of 5 animals placed, no free spawn point for the rest"));
}

TEST(HuntingLevel, AScatteredSlotAskingForNoAnimalsHasNone) {
    std::vector<int> counts(15, 3);
    counts[11] = 0;
    HuntingScene scene(11, counts);
    EXPECT_TRUE(scene.Placed().empty());
    EXPECT_EQ(GlobalScripts::totalEnemy, 0);
    // The table of taken points is still sized to the three spawn points, with none marked.
    EXPECT_EQ(scene.controller->isallocated, (std::vector<int>{0, 0, 0}));
}

TEST(HuntingLevel, TheSlotsOwnTimeLimitSurvivesTheTimersStart) {
    // Slot 3 must read 103 and slot 14 must read 114; 30 would mean that the timer had overwritten
    // the controller's value.
    for (int slot : {3, 14}) {
        HuntingScene scene(slot, kThreeEach);
        ASSERT_TRUE(Timer::timemanager);
        EXPECT_FLOAT_EQ(Timer::timemanager->time, 100.0f + slot) << slot;
    }
}

TEST(HuntingLevel, ActiveMainPlayerPlacesAndWakesTheGivenRigOnTheFirstPost) {
    HuntingScene scene(12, kThreeEach);
    GameObject& player = scene.game.Object("Player");
    scene.controller->ActiveMainPlayer(&player);
    EXPECT_TRUE(player.activeSelf());
    EXPECT_EQ(scene.controller->MainPlayer.get(), &player);
    EXPECT_LT(engine::math::Distance(player.transform().position(), {1, 2, 3}), 1e-4f);
    EXPECT_NEAR(player.transform().eulerAngles().y, 45, 1e-3f);
}

} // namespace
} // namespace game
