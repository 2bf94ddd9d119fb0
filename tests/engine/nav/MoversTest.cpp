// The path follower and the walk-to-goal steer, on their own and through a nav mesh agent.

#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/nav/WalkToGoal.h"
#include "engine/nav/WaypointMover.h"

namespace engine {
namespace {

class MoversTest : public test::NavFixture {
protected:
    // Makes one object per position under the level's root and returns references to their
    // transforms. The objects belong to the world and stay there after the call, so every call
    // adds new ones.
    std::vector<Ref<Transform>> Points(const std::vector<Vec3>& at) {
        std::vector<Ref<Transform>> points;
        for (const Vec3& p : at) {
            GameObject& point = world.CreateObject("Point", &level.transform());
            point.transform().SetPosition(p);
            points.emplace_back(&point.transform());
        }
        return points;
    }
};

// The car starts at the origin. Stopping at the end takes 30 m, 6 of the 10 seconds, so the rest
// of the run shows that it stays put.
TEST_F(MoversTest, AFollowerWithoutAnAgentDrivesStraightAlongItsPointsAndStopsOrLoops) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "stop at end");
        GameObject& car = world.CreateObject("Car");
        WaypointMover& mover = car.AddComponent<WaypointMover>();
        mover.waypoints = Points({{0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
        mover.speed = 5;
        mover.loop = loop;
        // Starts with the first index and then takes only changes, which gives the order of the
        // points without depending on frame counts.
        std::vector<int> visited{mover.currentIndex()};
        for (int frame = 0; frame < 60 * 10; ++frame) {
            world.Tick(1.0 / 60.0);
            if (mover.currentIndex() != visited.back()) visited.push_back(mover.currentIndex());
        }
        if (loop) {
            // 10 + 10 + 10 m, then 14.1 m back to the first point: at 5 m/s, 50 m in 10 s passes it.
            EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
            // The loop closes after 44.1 m, and the remaining 5.9 m are not enough to reach the
            // next point, so the list ends at 1.
            EXPECT_FALSE(mover.finished());
        } else {
            EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
            EXPECT_TRUE(mover.finished());
            EXPECT_LT(math::Distance(car.transform().position(), {10, 0, 0}), mover.arriveDistance + 1e-4f);
            // The last leg goes from z = 10 to z = 0 at the same x, so the car looks along -Z.
            EXPECT_NEAR(math::Angle(car.transform().forward(), -math::kForward), 0, 1);  // facing its last leg
        }
        // Each pass makes its own car, so this one is removed before the next starts.
        world.DestroyImmediate(car);
    }
}

TEST_F(MoversTest, AFollowerHaltsWhileDisabledAndStopEndsItsAgentsWalk) {
    GameObject& car = world.CreateObject("Car");
    WaypointMover& mover = car.AddComponent<WaypointMover>();
    mover.waypoints = Points({{0, 0, 20}});
    mover.speed = 4;
    RunFor(1);
    EXPECT_NEAR(car.transform().position().z, 4, 0.1f);
    mover.SetEnabled(false);
    RunFor(1);
    EXPECT_NEAR(car.transform().position().z, 4, 0.1f);
    mover.SetEnabled(true);
    RunFor(1);
    // 4 m more from where it stopped: the second spent disabled is not made up for.
    EXPECT_NEAR(car.transform().position().z, 8, 0.1f);

    // Through an agent: Stop (the Mover seam) halts the agent's walk as well.
    NavMeshAgent& agent = Agent({-10, 0, -10});
    WaypointMover& walker = agent.gameObject().AddComponent<WaypointMover>();
    walker.waypoints = Points({{10, 0, -10}});
    RunFor(1);
    const float walked = agent.transform().position().x;
    EXPECT_GT(walked, -9);
    // Called through the base type, the way code that knows only a Mover does it.
    static_cast<Mover&>(walker).StopMoving();
    RunFor(1);
    // Stopping also switches the follower off, so it does not send the agent on its way again in
    // the next frame.
    EXPECT_FALSE(walker.enabled());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(agent.transform().position().x - walked, 0.5f);  // it brakes no more: it stands
}

TEST_F(MoversTest, AFollowerWithAnAgentWalksItsPointsOverTheMeshAroundObstacles) {
    // The wall covers x from -6 to 6 and z from -0.5 to 0.5, right across the straight line from
    // the agent to its first point. It is put up before any tick runs.
    Box("Wall", {0, 1, 0}, {12, 2, 1});
    NavMeshAgent& agent = Agent({0, 0, -8});
    agent.speed = 5;
    agent.acceleration = 20;
    WaypointMover& mover = agent.gameObject().AddComponent<WaypointMover>();
    mover.waypoints = Points({{0, 0, 8}, {-12, 0, 8}});
    mover.speed = 100;  // its own speed does not count while an agent walks
    std::vector<int> visited{0};
    for (int frame = 0; frame < 60 * 15 && !mover.finished(); ++frame) {
        world.Tick(1.0 / 60.0);
        const Vec3 p = agent.transform().position();
        // Tested in every frame, with 0.1 m added on each side of the wall, so cutting through it
        // or brushing a corner fails even if the walk ends in the right place.
        EXPECT_FALSE(std::abs(p.x) < 6.1f && std::abs(p.z) < 0.6f) << "through the wall at " << p.x << ", " << p.z;
        if (mover.currentIndex() != visited.back()) visited.push_back(mover.currentIndex());
    }
    ASSERT_TRUE(mover.finished());
    EXPECT_EQ(visited, (std::vector<int>{0, 1}));
    // Measured on the flat, without height, because the agent's height over the ground is not what
    // is tested here.
    EXPECT_LT(Flat(agent.transform().position(), {-12, 0, 8}), 0.25f);
    EXPECT_LE(math::Magnitude(agent.velocity()), agent.speed + 1e-3f);
}

TEST_F(MoversTest, WalkToGoalSteersTheAgentOnlyWhileItWalksAndFollowsAMovingGoal) {
    NavMeshAgent& agent = Agent({-10, 0, 0});
    // Switched off before the first tick, so the steer meets a disabled agent from the start.
    agent.SetEnabled(false);
    WalkToGoal& walk = agent.gameObject().AddComponent<WalkToGoal>();
    GameObject& goal = world.CreateObject("Goal", &level.transform());
    goal.transform().SetPosition({10, 0, 0});
    walk.goal = &goal.transform();
    RunFor(1);
    EXPECT_FALSE(agent.hasPath());  // a standing runner: nothing is planned until it runs
    EXPECT_NEAR(agent.transform().position().x, -10, 1e-3f);

    // Enabling the agent is all it takes: the goal was set earlier, and no call to the steer is
    // needed.
    agent.SetEnabled(true);
    RunFor(1);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.transform().position().x, -9);
    // Moved while the agent is under way, so arriving at the new place shows that the steer does
    // not hold on to the position it first read.
    goal.transform().SetPosition({0, 0, 12});  // the goal moves: a new path there
    RunFor(10);
    EXPECT_TRUE(walk.arrived());
    EXPECT_LT(Flat(agent.transform().position(), {0, 0, 12}), 0.05f);

    // Without an agent it says so once.
    std::vector<std::string> lines;
    // Added only now, so the list holds just what is logged from here on.
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    GameObject& lone = world.CreateObject("Lone");
    lone.AddComponent<WalkToGoal>().goal = &goal.transform();
    RunFor(0.5f);
    // Half a second is 30 ticks, yet exactly one line is expected. It begins with the object's
    // path, which is /Lone because the object has no parent.
    EXPECT_EQ(lines, std::vector<std::string>{"/Lone: WalkToGoal needs a NavMeshAgent on its object"});
}

} // namespace
} // namespace engine
