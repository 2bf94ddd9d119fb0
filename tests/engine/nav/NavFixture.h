#pragma once
// A small level for the navigation tests: a 40 x 40 m ground under a root with a
// NavMeshSurface, boxes put on it, agents standing on it, and a 60 fps manual clock.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

namespace engine::test {

struct NavLevel {
    NavLevel() : level(world.CreateObject("Level")) {
        surface = &level.AddComponent<NavMeshSurface>();
        surface->settings.cellSize = 0.2f;
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    }

    GameObject& Box(std::string name, const Vec3& center, const Vec3& size, Transform* parent = nullptr) {
        GameObject& box = world.CreateObject(std::move(name), parent ? parent : &level.transform());
        box.transform().SetPosition(center);
        box.AddComponent<BoxCollider>().SetSize(size);
        return box;
    }

    NavMeshAgent& Agent(const Vec3& at, Transform* parent = nullptr) {
        GameObject& walker = world.CreateObject("Walker", parent ? parent : &level.transform());
        walker.transform().SetPosition(at);
        return walker.AddComponent<NavMeshAgent>();
    }

    void RunFor(float seconds) {
        for (int frames = static_cast<int>(std::ceil(seconds * 60)); frames > 0; --frames) world.Tick(1.0 / 60.0);
    }

    /// Runs until the agent has arrived or `seconds` have passed; the positions of each frame.
    std::vector<Vec3> Walk(NavMeshAgent& agent, float seconds) {
        std::vector<Vec3> trail;
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && !agent.hasArrived(); --frames) {
            world.Tick(1.0 / 60.0);
            trail.push_back(agent.transform().position());
        }
        return trail;
    }

    static float Flat(const Vec3& a, const Vec3& b) { return math::Distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

    test_support::InstalledWorld world;
    GameObject& level;
    NavMeshSurface* surface = nullptr;
};

class NavFixture : public ::testing::Test, public NavLevel {};

} // namespace engine::test
