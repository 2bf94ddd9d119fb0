// Cost of the progress store on this machine's disk. The goal: a durable write (on storage when
// SetInt returns) takes at most 2 ms. Run from a folder on the disk you care about, or pass
// --store-dir=<folder>; the default is a fresh folder under the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

fs::path g_folder;

void BM_DurableWrite(benchmark::State& state) {
    engine::SqliteStore store(g_folder);
    int value = 0;
    for (auto _ : state) store.SetInt("Coins", ++value);
}
BENCHMARK(BM_DurableWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
    engine::SqliteStore store(g_folder);
    store.SetInt("Unlocked", 5);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Unlocked"));
}
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);

// The mean hides slow syncs; the goal is per write, so report the spread of single writes.
void ReportWriteSpread() {
    engine::SqliteStore store(g_folder);
    constexpr int kWrites = 1000;
    std::vector<double> ms;
    ms.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const auto start = std::chrono::steady_clock::now();
        store.SetInt("Coins", i);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    const double mean = sum / kWrites;
    const double p99 = ms[kWrites * 99 / 100];
    std::printf("durable write over %d writes: mean %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms (goal <= 2 ms): %s\n",
                kWrites, mean, ms[kWrites / 2], p99, ms.back(), p99 <= 2.0 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--store-dir=", 12) == 0)
            g_folder = argv[i] + 12;
        else
            args.push_back(argv[i]);
    }
    const bool temporary = g_folder.empty();
    if (temporary) g_folder = fs::temp_directory_path() / ("sniper-store-bench-" + std::to_string(getpid()));
    std::printf("store file: %s\n", (g_folder / engine::SqliteStore::kFileName).c_str());

    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportWriteSpread();

    if (temporary) fs::remove_all(g_folder);
    return 0;
}
