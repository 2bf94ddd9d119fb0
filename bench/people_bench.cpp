// CPU cost per frame of animated people: N people from the game's templates (the six
// variants in turn; a third walking, a third running, the rest idle, on the phone, crouching or
// with hands up) on a ground with a camera and a sun. A frame is World::Tick at 60 frames a
// second (animators, the hit zones' colliders following the bones into physics) plus building
// the frame to draw (each skinned mesh gathers its bones' matrices); drawing itself is the
// GPU's. Goal: 10 people in play cost at most 0.3 ms a frame; compare Arg(10) with Arg(0).
//
//   ./people_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "game/GameContent.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

const char* const kStances[] = {"Idle", "Phone", "Crouch", "HandsUp"};
const char* const kTemplates[] = {"Target_Person", "Civilian_Woman", "Target_Guard", "Civilian", "Target_Dealer", "Target_Jacket"};

void PeopleInPlay(benchmark::State& state) {
    game::RegisterAllComponents();
    test_support::InstalledWorld world;
    for (const std::string& error : game::LoadGameContent(world, kContent)) std::fprintf(stderr, "%s\n", error.c_str());
    engine::GameObject& camera = world.CreateObject("Camera");
    camera.AddComponent<engine::Camera>();
    camera.transform().SetPosition({0, 12, -30});
    world.CreateObject("Sun").AddComponent<engine::Light>();
    world.CreateObject("Ground").AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});

    const int people = static_cast<int>(state.range(0));
    for (int i = 0; i < people; ++i) {
        auto recipe = world.FindTemplate(kTemplates[i % 6]);
        engine::GameObject& person = world.Instantiate(*recipe, {(i % 5) * 3.0f - 6, 0.5f, 40.0f + (i / 5) * 4.0f}, {});
        auto* animator = person.GetComponent<engine::Animator>();
        if (i % 3 == 0) animator->SetBool("Walk", true);
        if (i % 3 == 1) animator->SetBool("Run", true);
        if (i % 3 == 2) animator->CrossFade(kStances[i % 4], 0);
    }
    engine::FrameBuilder frames;
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);  // past the first fades
    for (auto _ : state) {
        world.Tick(1.0 / 60.0);
        frames.Build(world, 1280, 720);
        benchmark::DoNotOptimize(frames.frame().joints.data());
    }
    state.counters["skinned_meshes"] = 0;
    for (const auto& m : frames.frame().meshes) state.counters["skinned_meshes"] += m.skinned() ? 1 : 0;
}
BENCHMARK(PeopleInPlay)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
