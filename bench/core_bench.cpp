// Engine core costs: the per-behaviour frame step, a delayed call, and loading a scene file.
#include <benchmark/benchmark.h>

#include "tests/InstalledWorld.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace {

// Update does next to nothing, so the frame step's time is mostly the engine's own cost of
// reaching each behaviour. The delayed-call benchmarks use it merely as an owner for Invoke.
struct Ticker : engine::Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Payload : engine::Behaviour {
    int hp = 100;
    float speed = 1;
    engine::Ref<engine::GameObject> buddy;
    // The names given here are the keys that MakeScene writes into each component; renaming one
    // means changing both places.
    static void Fields(engine::FieldSet<Payload>& f) {
        f("hp", &Payload::hp)("speed", &Payload::speed)("buddy", &Payload::buddy);
    }
};

// One frame with N behaviours; the figure to read is time per behaviour (items).
void BM_FrameStepPerBehaviour(benchmark::State& state) {
    test_support::InstalledWorld world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateObject("B").AddComponent<Ticker>();
    world.Tick(1.0 / 60.0);  // starts
    for (auto _ : state) world.Tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameStepPerBehaviour)->Arg(10000);

// Scheduling a delayed call and running it when due.
void BM_DelayedCall(benchmark::State& state) {
    test_support::InstalledWorld world;
    auto& owner = world.CreateObject("Owner").AddComponent<Ticker>();
    int calls = 0;
    double now = 0;
    // The clock stays at 0 and the world is never ticked. A call with no delay is due at that same
    // time, so each pass schedules one call and runs it, and the queue does not grow.
    for (auto _ : state) {
        owner.Invoke("Fire", 0.0f, [&calls] { ++calls; });
        world.scheduler().RunDueCalls(now);
    }
    // Keeps the counter observable, so the compiler cannot drop the increments as unused.
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DelayedCall);

// Many calls pending at once: scheduling cost with a deep heap.
void BM_DelayedCallWithThousandPending(benchmark::State& state) {
    test_support::InstalledWorld world;
    auto& owner = world.CreateObject("Owner").AddComponent<Ticker>();
    // Delays run from 1000 to 1999 seconds while the loop only runs calls due at 0, so these
    // thousand stay pending throughout and every new call has to go ahead of them.
    for (int i = 0; i < 1000; ++i) owner.Invoke("Pending", 1000.0f + i, [] {});
    int calls = 0;
    for (auto _ : state) {
        owner.Invoke("Fire", 0.0f, [&calls] { ++calls; });
        world.scheduler().RunDueCalls(0.0);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DelayedCallWithThousandPending);

// Makes exactly the requested number of objects, in groups of one root and up to 99 children.
// Roots count too: 5000 gives 50 full groups, and 250 gives two full groups and a root with 49
// children. Zero gives an empty list.
engine::Json MakeScene(int objects) {
    engine::Json roots = engine::Json::array();
    int made = 0;
    for (int level = 0; made < objects; ++level) {
        engine::Json root = {{"name", "Level_" + std::to_string(level)}, {"children", engine::Json::array()}};
        ++made;
        for (int i = 0; i < 99 && made < objects; ++i, ++made) {
            // Each child's buddy is the path of its own root, so loading 5000 objects also means
            // resolving 4950 references between objects.
            root["children"].push_back(
                {{"name", "Object_" + std::to_string(i)},
                 {"position", {i, 0, level}},
                 {"rotation", {0, i * 3, 0}},
                 {"components",
                  {{{"type", "Payload"}, {"hp", i}, {"speed", 2.5}, {"buddy", "/Level_" + std::to_string(level)}}}}});
        }
        roots.push_back(std::move(root));
    }
    return {{"objects", roots}};
}

// Parsing and building a 5,000-object scene file's text.
void BM_LoadSceneFile(benchmark::State& state) {
    // The scene text refers to the component by this name, so it is registered before anything is
    // built.
    engine::ComponentRegistry::Global().Add<Payload>("Payload");
    const std::string text = MakeScene(static_cast<int>(state.range(0))).dump();
    for (auto _ : state) {
        // A fresh world each pass keeps scenes from piling up; making and destroying it is part of
        // the measured time, while generating the text is not.
        test_support::InstalledWorld world;
        auto json = engine::Json::parse(text);
        auto roots = engine::SceneLoader::Build(world, json.at("objects"));
        benchmark::DoNotOptimize(roots.data());
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadSceneFile)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
