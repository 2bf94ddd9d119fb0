// How long the level bot takes to play every level of both modes headless, in CPU seconds: the
// goal is at most 30 s for all 30 levels, so CI can play them all on every run.
//
//   bot_bench [repeats]   (default 3)
//
// Each repeat is one whole run as `sniper --headless --bot --levels all` makes it (the content
// loaded once, then each level from its briefing to its end panel); the figures are the CPU
// seconds of a run, the simulated frames and the CPU per frame, and the slowest level.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/LevelBot.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    app::BotOptions options;
    options.contentDir = kContent;
    for (int i = 0; i < 30; ++i) options.levels.push_back({i, false});
    double best = 1e9, worst = 0;
    for (int r = 0; r < repeats; ++r) {
        const double start = CpuSeconds();
        const std::vector<app::BotLevelResult> results = app::RunBotLevels(options);
        const double cpu = CpuSeconds() - start;
        std::uint64_t frames = 0;
        int won = 0;
        const app::BotLevelResult* longest = &results.front();
        for (const app::BotLevelResult& result : results) {
            frames += result.frames;
            won += result.won ? 1 : 0;
            if (result.frames > longest->frames) longest = &result;
        }
        std::printf("run %d: %d of %zu levels won, %llu frames in %.2f s of CPU (%.1f us a frame); longest level %d, %llu frames\n",
                    r + 1, won, results.size(), static_cast<unsigned long long>(frames), cpu, 1e6 * cpu / static_cast<double>(frames),
                    longest->level, static_cast<unsigned long long>(longest->frames));
        best = std::min(best, cpu);
        worst = std::max(worst, cpu);
        if (won != static_cast<int>(results.size())) return 1;
    }
    std::printf("all 30 levels: %.2f s of CPU at best, %.2f s at worst (goal: at most 30 s)\n", best, worst);
    return 0;
}
