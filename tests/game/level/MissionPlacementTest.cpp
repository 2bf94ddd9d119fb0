#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "game/damage/DamageManager.h"
#include "game/level/FreePointDraw.h"
#include "game/level/MissionController.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

TEST(FreePointDraw, TakesEveryPointOnceThenReportsThatNoneIsLeft) {
    engine::Random random(3);
    std::vector<std::int32_t> points(4, 0);
    std::set<std::size_t> taken;
    for (int i = 0; i < 4; ++i) {
        const auto point = FreePointDraw::Take(points, random);
        ASSERT_TRUE(point);
        taken.insert(*point);
    }
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_EQ(points, std::vector<std::int32_t>(4, 1));
    EXPECT_FALSE(FreePointDraw::Take(points, random));
    std::vector<std::int32_t> none;
    EXPECT_FALSE(FreePointDraw::Take(none, random));
}

// The chances of the draw as the game has always drawn: a random point, the first free one above
// a taken one, and a new draw when none is free above. With points 0 and 3 free of five, draws
// of 0 give 0, draws of 1 to 3 give 3, and a draw of 4 starts over: 1 in 4 against 3 in 4.
struct ChanceCase {
    std::vector<std::int32_t> points;
    std::vector<double> chances;  // of each point
};

TEST(FreePointDraw, FreePointsAreDrawnWithTheChancesOfTheOldLoop) {
    const ChanceCase cases[] = {
        {{0, 1, 1, 0, 1}, {0.25, 0, 0, 0.75, 0}},
        {{0, 1, 1, 1}, {1, 0, 0, 0}},
        {{1, 0, 1, 0}, {0, 0.5, 0, 0.5}},
        {{0, 0, 0}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
    };
    engine::Random random(11);
    constexpr int kDraws = 8000;
    for (const ChanceCase& c : cases) {
        std::vector<int> hits(c.points.size(), 0);
        for (int i = 0; i < kDraws; ++i) {
            std::vector<std::int32_t> points = c.points;
            ++hits[*FreePointDraw::Take(points, random)];
        }
        for (std::size_t p = 0; p < c.points.size(); ++p)
            EXPECT_NEAR(hits[p] / static_cast<double>(kDraws), c.chances[p], 0.02) << "point " << p;
    }
}

/// A target kind: a root named after the kind, with a DamageManager when it is a target.
std::shared_ptr<engine::Template> Kind(const std::string& name, bool target) {
    return engine::Template::FromBuilder(name, [name, target](engine::World& w) -> engine::GameObject& {
        engine::GameObject& root = w.CreateObject(name);
        if (target) w.CreateObject("Body", &root.transform()).AddComponent<DamageManager>();
        return root;
    });
}

// A mission level's spawn points and posts, with a placement of `counts` copies of three kinds
// (two targets and a crate).
class Placement : public ::testing::Test {
protected:
    void Place(int spawnPoints, const std::string& counts, int total = 1) {
        GlobalScripts::totalEnemy = 1;
        game.world.AddTemplate("Gunman", Kind("Gunman", true));
        game.world.AddTemplate("Sniper", Kind("Sniper", true));
        game.world.AddTemplate("Crate", Kind("Crate", false));
        std::string spawns;
        for (int i = 0; i < spawnPoints; ++i)
            spawns += (i ? ", " : "") + std::string(R"({"name": "S)") + std::to_string(i) + R"(", "position": [)" +
                      std::to_string(10 * i) + R"(, 0, 50], "rotation": [0, )" + std::to_string(20 * i) + ", 0]}";
        game.Build((R"([
          {"name": "Spawns", "children": [)" + spawns + R"(]},
          {"name": "Posts", "children": [{"name": "Roof", "position": [5, 12, -30], "rotation": [0, 15, 0]}]},
          {"name": "Checkpoint", "active": false},
          {"name": "Fence"},
          {"name": "Mission", "components": [{"type": "MissionController", "Targets_Root": "/Spawns",
            "Player_Root": "/Posts", "Total_TargetCount": )" + std::to_string(total) + R"(, "TargetCount": )" + counts +
                    R"(, "TargetsObject": ["Gunman", "Sniper", "Crate"], "EnableObjects": ["/Checkpoint", null],
            "DisableObjects": ["/Fence"]}]}
        ])").c_str());
        game.Frames(1);
    }
    MissionController& controller() { return *game.Object("Mission").GetComponent<MissionController>(); }
    /// Where the copies named `name` stand (x of their spawn point).
    std::multiset<float> Spots(const std::string& name) {
        std::multiset<float> xs;
        for (engine::GameObject* root : game.world.roots())
            if (root->name() == name) xs.insert(root->transform().position().x);
        return xs;
    }

    test::TestGame game;
};

TEST_F(Placement, EveryKindGetsItsCopiesOnPointsOfTheirOwn) {
    Place(5, "[2, 0, 1]");
    EXPECT_EQ(Spots("Gunman").size(), 2u);
    EXPECT_EQ(Spots("Sniper").size(), 0u);
    EXPECT_EQ(Spots("Crate").size(), 1u);
    std::set<float> used;
    for (const char* name : {"Gunman", "Crate"})
        for (float x : Spots(name)) used.insert(x);
    EXPECT_EQ(used.size(), 3u);
    EXPECT_EQ(controller().isallocated.size(), 5u);
    EXPECT_EQ(std::count(controller().isallocated.begin(), controller().isallocated.end(), 1), 3);
    // A copy stands on its point with the point's rotation.
    for (engine::GameObject* root : game.world.roots())
        if (root->name() == "Crate") {
            const float x = root->transform().position().x;
            EXPECT_NEAR(root->transform().eulerAngles().y, 2 * x, 1e-3);
            EXPECT_FLOAT_EQ(root->transform().position().z, 50);
        }
    EXPECT_EQ(GlobalScripts::totalEnemy, 1 + 2);  // the two gunmen must die too; the crate is no target
    EXPECT_TRUE(game.Active("Checkpoint"));
    EXPECT_FALSE(game.Active("Fence"));
}

TEST_F(Placement, WithoutATotalNothingIsPlacedButTheListsStillApply) {
    Place(5, "[2, 1, 1]", 0);
    EXPECT_EQ(controller().placed(), 0);
    EXPECT_TRUE(Spots("Gunman").empty());
    EXPECT_EQ(GlobalScripts::totalEnemy, 1);
    EXPECT_TRUE(game.Active("Checkpoint"));
    EXPECT_FALSE(game.Active("Fence"));
}

TEST_F(Placement, MoreCopiesThanPointsPlacesWhatFitsAndSaysHowManyDidNot) {
    Place(3, "[2, 2, 1]");
    EXPECT_EQ(controller().placed(), 3);
    EXPECT_EQ(controller().notPlaced(), 2);
    EXPECT_EQ(Spots("Gunman").size(), 2u);
    EXPECT_EQ(Spots("Sniper").size(), 1u);
    EXPECT_EQ(GlobalScripts::totalEnemy, 1 + 3);  // only targets that stand count
    EXPECT_TRUE(game.Logged("/Mission: MissionController could not place 2 of 5 targets (3 spawn points)"));
    EXPECT_TRUE(game.Active("Checkpoint"));
}

TEST_F(Placement, AKindWithoutATemplateIsSaidOnceAndNotPlaced) {
    Place(6, "[1, 0, 0, 2]");
    EXPECT_EQ(controller().placed(), 1);
    EXPECT_EQ(controller().notPlaced(), 2);
    EXPECT_EQ(std::count(game.log.begin(), game.log.end(), "/Mission: MissionController has no template for target kind 3"), 1);
}

TEST_F(Placement, ThePlayerGoesToTheFirstPostAndIsActivated) {
    Place(2, "[0, 0, 0]");
    EXPECT_EQ(controller().PlayerPostions.size(), 1u);
    engine::GameObject& rig = game.world.CreateObject("Rig");
    rig.SetActive(false);
    controller().ActiveMainPlayer(rig);
    EXPECT_TRUE(rig.activeSelf());
    EXPECT_EQ(rig.transform().position(), engine::Vec3(5, 12, -30));
    EXPECT_NEAR(rig.transform().eulerAngles().y, 15, 1e-3);
    EXPECT_EQ(controller().MainPlayer.get(), &rig);
}

} // namespace
} // namespace game
