// How fast the scenario runner simulates the gameplay scene headless: frames per second of CPU.
// The goal is at least 2,000, so a 60 s level (3,600 frames at 60 fps) replays in under 2 s.
//
//   scenario_bench [repeats]   (default 20)
//
// Two figures: whole replays of the time-up scenario (content loading and host set-up included),
// and the frame loop alone on a level in play.

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/GameHost.h"
#include "app/ScenarioRunner.h"
#include "engine/store/MemoryStore.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void Report(const char* what, double frames, double seconds) {
    std::printf("%-44s %9.0f frames in %7.3f s of CPU: %10.0f frames/s (60 s level: %.3f s)\n", what, frames, seconds,
                frames / seconds, 3600.0 / (frames / seconds));
}

int WholeReplays(int repeats) {
    app::ScenarioOptions options;
    options.contentDir = kContent;
    double frames = 0;
    const double start = CpuSeconds();
    for (int i = 0; i < repeats; ++i) {
        const app::ScenarioResult result = app::RunScenarioFile(kContent / "scenarios" / "time_up.json", options);
        if (!result.passed()) {
            std::fprintf(stderr, "%s\n", result.message.c_str());
            return 1;
        }
        frames += static_cast<double>(result.frames);
    }
    Report("time_up.json replays (load included)", frames, CpuSeconds() - start);
    return 0;
}

void FrameLoop(int repeats) {
    app::HostOptions options;
    options.contentDir = kContent;
    double frames = 0, seconds = 0;
    for (int i = 0; i < repeats; ++i) {
        game::GlobalScripts::GameStarted = false;
        game::GlobalScripts::timeOver = false;
        app::GameHost host(options, std::make_unique<engine::MemoryStore>());
        host.OpenScene("Game_Play");
        host.Frame();
        game::GamePlay_UI_Handler::instance->OnObjectiveOk();
        const double start = CpuSeconds();
        for (int f = 0; f < 3600; ++f) host.Frame();  // the level's whole minute, to its time-up
        seconds += CpuSeconds() - start;
        frames += 3600;
    }
    Report("Game_Play frames in play (loop only)", frames, seconds);
}

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 20;
    if (repeats < 1) {
        std::fprintf(stderr, "usage: scenario_bench [repeats >= 1]\n");
        return 2;
    }
    if (int failed = WholeReplays(repeats)) return failed;
    FrameLoop(repeats);
    return 0;
}
