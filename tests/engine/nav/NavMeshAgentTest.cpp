// Agents on a nav mesh: planning, walking round obstacles, braking at the stopping distance,
// unreachable and impossible destinations, and what enabling and disabling do.

#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/core/Mover.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

class NavMeshAgentTest : public test::NavFixture {};

TEST_F(NavMeshAgentTest, WalksAroundAWallToItsDestination) {
    // A wall across the straight line, with a way round at either end.
    Box("Wall", {0, 1, 0}, {16, 2, 1});
    NavMeshAgent& agent = Agent({0, 0, -8});
    agent.speed = 4;
    const Vec3 goal{0, 0, 8};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    EXPECT_GT(agent.remainingDistance(), 16.5f);  // the way round, not through

    const std::vector<Vec3> trail = Walk(agent, 20);
    ASSERT_TRUE(agent.hasArrived());
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.05f);
    float travelled = 0;
    for (std::size_t i = 0; i < trail.size(); ++i) {
        // Never inside the wall, nor closer to it than the walker's radius (0.4).
        const Vec3& p = trail[i];
        EXPECT_FALSE(std::abs(p.x) < 8.35f && std::abs(p.z) < 0.85f) << "frame " << i << " at " << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0, 0.15f);  // on the ground
        if (i > 0) travelled += Flat(trail[i - 1], p);
    }
    EXPECT_GT(travelled, 2 * std::hypot(8.4f, 8.0f) - 0.5f);
    EXPECT_LE(math::Magnitude(agent.velocity()), 1e-4f);
}

TEST_F(NavMeshAgentTest, HaltsAtItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
        float speed;
    };
    for (const Case c : {Case{0, true, 3.5f}, Case{1.5f, true, 3.5f}, Case{2, false, 6}, Case{0.5f, false, 12}}) {
        SCOPED_TRACE(::testing::Message() << "stop " << c.stoppingDistance << " braking " << c.autoBraking);
        NavMeshAgent& agent = Agent({-10, 0, 5 - 3 * c.stoppingDistance});
        agent.stoppingDistance = c.stoppingDistance;
        agent.autoBraking = c.autoBraking;
        agent.speed = c.speed;
        const Vec3 goal{10, 0, agent.transform().position().z};
        ASSERT_TRUE(agent.SetDestination(goal));
        Walk(agent, 15);
        ASSERT_TRUE(agent.hasArrived());
        EXPECT_NEAR(Flat(agent.transform().position(), goal), c.stoppingDistance, 0.02f);
        EXPECT_NEAR(agent.remainingDistance(), c.stoppingDistance, 0.02f);
        // And it stays there.
        const Vec3 stopped = agent.transform().position();
        RunFor(0.5f);
        EXPECT_LT(Flat(agent.transform().position(), stopped), 1e-4f);
        agent.gameObject().SetActive(false);
    }
}

TEST_F(NavMeshAgentTest, SpeedsUpAtItsAccelerationToItsTopSpeedAndTurnsAtItsAngularSpeed) {
    NavMeshAgent& agent = Agent({-15, 0, 0});
    agent.speed = 5;
    agent.acceleration = 10;
    agent.angularSpeed = 90;
    ASSERT_TRUE(agent.SetDestination({15, 0, 0}));  // along +X; it faces +Z
    RunFor(0.25f);
    EXPECT_NEAR(math::Magnitude(agent.velocity()), 2.5f, 0.2f);
    // 90 degrees per second: a quarter of a second turns it about 22.5 degrees towards +X.
    EXPECT_NEAR(math::Angle(agent.transform().forward(), math::kForward), 22.5f, 1.5f);
    RunFor(1);
    EXPECT_NEAR(math::Magnitude(agent.velocity()), 5, 1e-3f);
    EXPECT_NEAR(math::Angle(agent.transform().forward(), math::kRight), 0, 0.5f);
}

TEST_F(NavMeshAgentTest, NoPathSaysSoAndTheAgentStaysPut) {
    // A walled-in yard the agent cannot enter, and a point high above the ground.
    Box("YardN", {10, 1, 14}, {8, 2, 1});
    Box("YardS", {10, 1, 6}, {8, 2, 1});
    Box("YardE", {14, 1, 10}, {1, 2, 9});
    Box("YardW", {6, 1, 10}, {1, 2, 9});
    NavMeshAgent& agent = Agent({-10, 0, -10});
    const Vec3 start = agent.transform().position();

    EXPECT_FALSE(agent.SetDestination({0, 30, 0}));  // nowhere near the mesh
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    RunFor(1);
    EXPECT_EQ(agent.transform().position(), start);

    // Inside the yard: it gets as near as it can, outside the wall, and says the path is partial.
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    Walk(agent, 20);
    ASSERT_TRUE(agent.hasArrived());
    const Vec3 end = agent.transform().position();
    EXPECT_FALSE(end.x > 5.5f && end.x < 14.5f && end.z > 5.5f && end.z < 14.5f) << end.x << ", " << end.z;
    EXPECT_LT(Flat(end, {10, 0, 10}), 5.5f);  // just outside a wall
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshSaysSoOnceAndNeverMoves) {
    std::vector<std::string> lines;
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    NavMeshAgent& agent = Agent({0, 40, 0});
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent.SetDestination({6, 0, 5}));
    RunFor(0.5f);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.transform().position(), Vec3(0, 40, 0));
    EXPECT_EQ(lines, (std::vector<std::string>{"/Level: nav mesh built at load (no bake)",
                                               "/Level/Walker: NavMeshAgent is not on a nav mesh"}));
}

TEST_F(NavMeshAgentTest, DisabledItStandsAndKeepsItsDestination) {
    NavMeshAgent& agent = Agent({-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    RunFor(1);
    const float walked = agent.transform().position().x;
    EXPECT_GT(walked, -9.5f);

    Mover& mover = agent;  // the seam that halts a character
    mover.StopMoving();
    EXPECT_FALSE(agent.enabled());
    RunFor(1);
    EXPECT_FLOAT_EQ(agent.transform().position().x, walked);

    // Moved meanwhile by something else, then enabled: it walks on from there.
    agent.transform().SetPosition({-5, 0, 6});
    agent.SetEnabled(true);
    Walk(agent, 10);
    ASSERT_TRUE(agent.hasArrived());
    EXPECT_LT(Flat(agent.transform().position(), {10, 0, 0}), 0.05f);
}

TEST_F(NavMeshAgentTest, SlowMotionSlowsItDown) {
    NavMeshAgent& normal = Agent({-15, 0, -3});
    ASSERT_TRUE(normal.SetDestination({15, 0, -3}));
    RunFor(1);
    const float normalDistance = normal.transform().position().x + 15;

    NavMeshAgent& slowed = Agent({-15, 0, 3});
    ASSERT_TRUE(slowed.SetDestination({15, 0, 3}));
    world.time().SetTimeScale(0.1f);
    RunFor(10);  // one game second
    EXPECT_NEAR(slowed.transform().position().x + 15, normalDistance, 0.05f);
}

TEST_F(NavMeshAgentTest, WalksTheSameWayEveryRun) {
    auto run = [] {
        test::NavLevel another;
        another.Box("Wall", {2, 1, 0}, {10, 2, 1});
        NavMeshAgent& agent = another.Agent({0, 0, -6});
        agent.SetDestination({3, 0, 7});
        another.RunFor(2);
        return agent.transform().position();
    };
    const Vec3 first = run();
    EXPECT_EQ(run(), first);
}

} // namespace
} // namespace engine
