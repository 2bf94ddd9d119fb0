// Navigation costs on the game's own levels:
//   - building a level's nav mesh at load from its colliders (what a level without a bake pays),
//   - making a level's mesh ready from its bake (what every level pays; goal: at most 50 ms),
//   - 50 agents walking one level, per frame (goal: at most 0.1 ms of CPU),
//   - 10 of the game's animated people running a route over level 1's mesh, per frame, against
//     the same world without them: agents, path followers, animators and the hit zones that
//     follow their bones into physics (goal: at most 0.3 ms of CPU; people_bench adds what
//     gathering their bones for drawing costs).
//
//   navmesh_bench [frames]   (default 3000 frames of the 50 agents)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/InstalledWorld.h"
#include "app/GameHost.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/WaypointMover.h"
#include "game/GameContent.h"
#include "engine/store/MemoryStore.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

template <class F>
double MedianMs(int repeats, F&& f) {
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

/// CPU seconds per frame of a world holding `people` runners on level 1's baked mesh.
double RunningPeopleFrame(int people, int frames) {
    test_support::InstalledWorld world;
    for (const std::string& error : game::LoadGameContent(world, kContent)) std::fprintf(stderr, "%s\n", error.c_str());
    engine::GameObject& level = world.CreateObject("Level_01");
    level.transform().SetPosition({300, 0, 0});
    level.AddComponent<engine::NavMeshSurface>().bake = "Level_01";
    const char* const kinds[] = {"Target_Person", "Civilian_Woman", "Target_Guard", "Civilian", "Target_Dealer", "Target_Jacket"};
    std::vector<engine::Ref<engine::Transform>> route;
    for (const engine::Vec3& p : {engine::Vec3(290, 0, 20), engine::Vec3(320, 0, 120)}) {
        engine::GameObject& point = world.CreateObject("Point", &level.transform());
        point.transform().SetPosition(p);
        route.emplace_back(&point.transform());
    }
    for (int i = 0; i < people; ++i) {
        std::shared_ptr<const engine::Template> kind = world.FindTemplate(kinds[i % 6]);
        engine::GameObject& person =
            world.Instantiate(*kind, {295.0f + 2.0f * static_cast<float>(i), 0, 30}, engine::Quat(1, 0, 0, 0), &level.transform());
        engine::NavMeshAgent& agent = person.AddComponent<engine::NavMeshAgent>();
        agent.speed = 4;
        engine::WaypointMover& path = person.AddComponent<engine::WaypointMover>();
        path.waypoints = route;
        path.loop = true;
        if (auto* animator = person.GetComponent<engine::Animator>()) animator->SetBool("Run", true);
    }
    for (int f = 0; f < 60; ++f) world.Tick(1.0 / 60.0);  // into their stride
    for (engine::NavMeshAgent* agent : world.FindObjectsOfType<engine::NavMeshAgent>())
        if (!agent->hasPath()) std::fprintf(stderr, "navmesh_bench: a runner has no path\n");
    const double start = CpuSeconds();
    for (int f = 0; f < frames; ++f) world.Tick(1.0 / 60.0);
    return (CpuSeconds() - start) / frames;
}

void PeopleRunning(int frames) {
    game::RegisterAllComponents();
    const double none = RunningPeopleFrame(0, frames);
    const double ten = RunningPeopleFrame(10, frames);
    std::printf("%-58s %9.4f ms  (%.4f ms with 10, %.4f ms without)\n", "10 animated people running, CPU per frame",
                (ten - none) * 1000, ten * 1000, none * 1000);
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
    app::HostOptions options;
    options.contentDir = kContent;
    app::GameHost host(options, std::make_unique<engine::MemoryStore>());
    host.OpenScene("Game_Play");

    // The level with the most geometry, and the one with the largest bake.
    engine::NavMeshSurface* largest = nullptr;
    std::size_t triangles = 0;
    std::shared_ptr<const engine::NavMeshBake> biggestBake;
    for (engine::NavMeshSurface* surface : host.world().FindObjectsOfType<engine::NavMeshSurface>(true)) {
        const engine::NavMeshGeometry g = engine::NavMeshGeometry::FromStaticColliders(surface->gameObject(), surface->layerMask);
        if (g.triangleCount() > triangles) triangles = g.triangleCount(), largest = surface;
        std::shared_ptr<const engine::NavMeshBake> bake = surface->FindBake();
        if (bake && (!biggestBake || bake->tile.size() > biggestBake->tile.size())) biggestBake = bake;
    }
    if (!largest || !biggestBake) {
        std::fprintf(stderr, "navmesh_bench: no level with a surface and a bake in %s\n", kContent.c_str());
        return 1;
    }

    const engine::NavMeshGeometry geometry =
        engine::NavMeshGeometry::FromStaticColliders(largest->gameObject(), largest->layerMask);
    const double buildMs = MedianMs(5, [&] {
        if (!engine::BuildNavMeshData(geometry, largest->settings)) std::abort();
    });
    std::printf("%-58s %9.2f ms\n",
                ("build at load, " + largest->gameObject().name() + " (" + std::to_string(triangles) + " triangles)").c_str(),
                buildMs);
    const std::vector<std::uint8_t> file = biggestBake->Serialize();
    const double loadMs = MedianMs(200, [&] {
        engine::Result<engine::NavMeshBake> bake = engine::NavMeshBake::Parse("bench", file);
        if (!bake || !bake->Mesh()) std::abort();
    });
    std::printf("%-58s %9.3f ms\n",
                ("ready from its bake, " + biggestBake->name + " (" + std::to_string(file.size()) + " bytes)").c_str(), loadMs);

    // 50 walkers crossing the largest bake's level, each off to a new random point on arrival.
    test_support::InstalledWorld world;
    world.assets().Add(biggestBake->name, std::const_pointer_cast<engine::NavMeshBake>(biggestBake));
    engine::GameObject& level = world.CreateObject("Level");
    level.AddComponent<engine::NavMeshSurface>().bake = biggestBake->name;
    const std::shared_ptr<const engine::NavMesh>& mesh = level.GetComponent<engine::NavMeshSurface>()->navMesh();
    engine::Random random(11);
    const engine::Vec3 middle{mesh->bounds().center().x, mesh->bounds().min.y, mesh->bounds().center().z};  // on the ground
    auto somewhere = [&] { return mesh->RandomPointAround(middle, 120, random).value_or(middle); };
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& walker = world.CreateObject("Walker", &level.transform());
        walker.transform().SetPosition(somewhere());
        engine::NavMeshAgent& agent = walker.AddComponent<engine::NavMeshAgent>();
        agent.speed = 4;
        agent.SetDestination(somewhere());
        agents.push_back(&agent);
    }
    world.Tick(1.0 / 60.0);
    int replans = 0;
    double seconds = 0;
    for (int f = 0; f < frames; ++f) {
        for (engine::NavMeshAgent* agent : agents)
            if (agent->hasArrived() || !agent->hasPath()) agent->SetDestination(somewhere()), ++replans;
        const double start = CpuSeconds();
        world.Tick(1.0 / 60.0);
        seconds += CpuSeconds() - start;
    }
    std::printf("%-58s %9.4f ms  (%d new destinations planned outside the timing)\n", "50 agents walking, CPU per frame",
                seconds * 1000 / frames, replans);
    PeopleRunning(frames);
    return 0;
}
