// Frame cost of a real mission level, drawn as the player sees it from the post: the level's
// scene, the rifle, the interface. At 1280 x 720 on Mesa's software renderer with one thread (a
// stand-in for a phone's fill rate) the goal is at least 60 frames per second at the default
// quality level, with the colour filter costing at most 1.15 times and the focus blur at most
// 1.5 times the plain frame.
//
// The level bot plays the briefing and walks the player to the post headless; then, windowed,
// the frames are measured in rounds that take turns between the plain view, the view with the
// colour filter, the view with the shadows switched off (what they cost) and the view with the
// focus blur (the bullet camera's settings), so the
// machine's drift falls on all three alike; last, the scope is raised and the scoped view is
// measured. Each frame is World::Tick on the simulated clock, glFinish and the buffer swap.
//
// Without --threads it runs itself twice, with LP_NUM_THREADS=1 and with every processor, and
// prints both tables.
//
// Last, the heap allocations of a drawn frame in the plain view (--trace-allocations: and where
// they come from).
//
//   SDL_VIDEODRIVER=offscreen ./mission_bench [--level=0] [--rounds=12] [--threads=N] [--screenshot=post.png]
//                                             [--blur-screenshot=blurred.png] [--scoped-screenshot=scoped.png]
//                                             [--trace-allocations]
#include <epoxy/gl.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "AllocationCount.h"
#include "app/GameHost.h"
#include "app/LevelBot.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowHost.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/FocusBlur.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/MemoryStore.h"
#include "game/state/GlobalScripts.h"
#include "game/weapon/Gun.h"

extern char** environ;

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kFramesPerTurn = 12;

struct Options {
    int level = 0;
    int rounds = 12;
    int threads = 0;  // 0: run itself with one and with all threads
    std::string screenshot;
    std::string blurScreenshot;  // the same view through the focus blur
    std::string scopedScreenshot;  // the view through the raised scope
    bool traceAllocations = false;
};

double Mean(const std::vector<double>& times) {
    double sum = 0;
    for (double t : times) sum += t;
    return times.empty() ? 0 : sum / static_cast<double>(times.size());
}

/// The time that `share` of the frames beat (0.5: the median).
double Quantile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1))];
}

double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

class Bench {
public:
    explicit Bench(const Options& options) : options_(options) {}

    int Run() {
        app::HostOptions hostOptions;
        hostOptions.contentDir = kContent;
        hostOptions.seed = 7;
        app::GameHost host(hostOptions, std::make_unique<engine::MemoryStore>());
        engine::World& world = host.world();
        const int slots = game::GlobalScripts::kSlotsPerMode;
        host.store().SetInt("Mode", options_.level < slots ? 1 : 2);
        game::GlobalScripts::CurrLevelIndex = options_.level % slots;
        host.OpenScene("Game_Play");

        engine::WindowHostOptions windowOptions;
        windowOptions.window.visible = false;
        windowOptions.window.highDpi = false;
        windowOptions.window.vsync = false;
        windowOptions.openUrl = [](std::string_view) {};
        auto window = engine::WindowHost::Create(world, windowOptions);
        if (!window) {
            std::fprintf(stderr, "mission_bench: %s\n", window.error().c_str());
            return 1;
        }
        engine::WindowHost& screen = *window.value();
        engine::RenderSystem* drawing = world.GetSystem<engine::RenderSystem>();

        // To the post without drawing: the briefing, its OK button and the view at rest.
        app::LevelBot bot(world);
        drawing->SetRenderer(nullptr);
        for (int i = 0; i < 60 * 120 && !bot.atPost(); ++i) {
            bot.BeforeFrame();
            host.Frame();
        }
        drawing->SetRenderer(&screen.renderer());
        if (!bot.atPost()) {
            std::fprintf(stderr, "mission_bench: the bot did not reach the post of level %d (%s)\n", options_.level,
                         bot.activity().c_str());
            return 1;
        }

        engine::GameObject* eye = world.Find("FPSCamera");
        auto* filter = eye ? eye->GetComponent<engine::ColorFilter>() : nullptr;
        if (!filter) {
            std::fprintf(stderr, "mission_bench: no FPSCamera with a ColorFilter in the gameplay scene\n");
            return 1;
        }
        // The bullet camera's focus: sharp close by, everything at the level's distances blurred.
        auto& blur = eye->AddComponent<engine::FocusBlur>();
        blur.focalDistance = 2;
        blur.focalRange = 3;
        blur.SetEnabled(false);
        filter->SetEnabled(false);

        for (int i = 0; i < 30; ++i) Frame(world, screen);  // uploads meshes, fonts and programs
        if (!options_.screenshot.empty()) {
            const std::string error = screen.renderer().Capture(1280, 720).SavePng(options_.screenshot);
            if (!error.empty()) std::fprintf(stderr, "mission_bench: %s\n", error.c_str());
        }
        if (!options_.blurScreenshot.empty()) {
            blur.SetEnabled(true);
            for (int i = 0; i < 3; ++i) Frame(world, screen);
            const std::string error = screen.renderer().Capture(1280, 720).SavePng(options_.blurScreenshot);
            if (!error.empty()) std::fprintf(stderr, "mission_bench: %s\n", error.c_str());
            blur.SetEnabled(false);
        }

        Timings plain, unshadowed, filtered, blurred, scoped;
        engine::QualitySettings& quality = engine::QualitySettings::Of(world);
        for (int r = 0; r < options_.rounds; ++r) {
            Turn(world, screen, plain);
            quality.SetShadows(false);
            Turn(world, screen, unshadowed);
            quality.SetShadows(true);
            filter->SetEnabled(true);
            Turn(world, screen, filtered);
            filter->SetEnabled(false);
            blur.SetEnabled(true);
            Turn(world, screen, blurred);
            blur.SetEnabled(false);
        }
        const engine::Renderer::Stats plainStats = screen.renderer().stats();
        auto frame = [&] { Frame(world, screen); };
        const double allocationsPerFrame =
            options_.traceAllocations ? allocations::Trace(frame, 100, 20) : allocations::Count(frame, 100);

        engine::Input::Of(world).KeyDown(engine::Key::LeftAlt);  // Fire2 raises the scope
        engine::Input::Of(world).KeyUp(engine::Key::LeftAlt);
        for (int i = 0; i < 60; ++i) Frame(world, screen);
        const game::Gun* gun = game::Gun::instance.get();
        const bool scopeUp = gun && gun->Zooming;
        if (!options_.scopedScreenshot.empty()) {
            const std::string error = screen.renderer().Capture(1280, 720).SavePng(options_.scopedScreenshot);
            if (!error.empty()) std::fprintf(stderr, "mission_bench: %s\n", error.c_str());
        }
        for (int r = 0; r < options_.rounds; ++r) Turn(world, screen, scoped);

        const char* threads = std::getenv("LP_NUM_THREADS");
        fmt::print("level {} from the post, {} at {} x {}, LP_NUM_THREADS={}, quality {}\n", options_.level,
                   screen.context().description(), screen.context().drawableWidth(), screen.context().drawableHeight(),
                   threads ? threads : "(unset)", engine::QualitySettings::Of(world).current().name);
        fmt::print("  ({} draws, {} triangles in the plain view)\n", plainStats.drawCalls, plainStats.triangles);
        const double base = Median(plain.wall);
        const double baseFast = Quantile(plain.wall, 0.1);
        const double baseCpu = Median(plain.cpu);
        // The mean as well: the shadow map is drawn on every other frame, so half the frames
        // carry its cost and a median alone would hide it. On a machine shared with other work,
        // the fastest tenth and the processor time (all of the process's threads) are disturbed
        // least by the others.
        auto report = [&](const char* what, const Timings& times) {
            const double ms = Median(times.wall);
            const double mean = Mean(times.wall);
            const double fast = Quantile(times.wall, 0.1);
            const double cpu = Median(times.cpu);
            fmt::print("  {:<14} median {:6.2f} ms  {:6.1f} fps  x{:.2f} of plain   mean {:6.2f} ms  {:6.1f} fps   "
                       "fastest tenth {:6.2f} ms x{:.2f}   cpu {:6.2f} ms x{:.2f}\n",
                       what, ms, 1000.0 / ms, ms / base, mean, 1000.0 / mean, fast, fast / baseFast, cpu, cpu / baseCpu);
        };
        report("plain", plain);
        report("no shadows", unshadowed);
        report(scopeUp ? "scoped" : "scoped (down!)", scoped);
        report("colour filter", filtered);
        report("focus blur", blurred);
        fmt::print("  heap allocations per drawn frame (plain view): {:.2f}\n", allocationsPerFrame);
        return 0;
    }

private:
    struct Timings {
        std::vector<double> wall, cpu;  // ms a frame
    };

    static double ProcessorMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }

    static double Frame(engine::World& world, engine::WindowHost& screen, Timings* times = nullptr) {
        const double cpuStart = ProcessorMs();
        const auto start = std::chrono::steady_clock::now();
        world.Tick(kFrameSeconds);
        glFinish();
        screen.context().Present();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (times) {
            times->wall.push_back(ms);
            times->cpu.push_back(ProcessorMs() - cpuStart);
        }
        return ms;
    }

    /// Two frames to settle after a switch, then the measured ones.
    static void Turn(engine::World& world, engine::WindowHost& screen, Timings& times) {
        for (int i = 0; i < 2; ++i) Frame(world, screen);
        for (int i = 0; i < kFramesPerTurn; ++i) Frame(world, screen, &times);
    }

    Options options_;
};

/// Runs this program again with --threads=threads.
int RunWithThreads(const char* self, const Options& options, int threads) {
    std::vector<std::string> args = {self, fmt::format("--level={}", options.level),
                                      fmt::format("--rounds={}", options.rounds), fmt::format("--threads={}", threads)};
    if (!options.screenshot.empty() && threads == 1) args.push_back("--screenshot=" + options.screenshot);
    if (!options.blurScreenshot.empty() && threads == 1) args.push_back("--blur-screenshot=" + options.blurScreenshot);
    if (!options.scopedScreenshot.empty() && threads == 1) args.push_back("--scoped-screenshot=" + options.scopedScreenshot);
    if (options.traceAllocations) args.push_back("--trace-allocations");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "mission_bench: cannot run %s again\n", self);
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--level=", 8) == 0) options.level = std::clamp(std::atoi(argv[i] + 8), 0, 29);
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0) options.rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--threads=", 10) == 0) options.threads = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--screenshot=", 13) == 0) options.screenshot = argv[i] + 13;
        else if (std::strncmp(argv[i], "--blur-screenshot=", 18) == 0) options.blurScreenshot = argv[i] + 18;
        else if (std::strncmp(argv[i], "--scoped-screenshot=", 20) == 0) options.scopedScreenshot = argv[i] + 20;
        else if (std::strcmp(argv[i], "--trace-allocations") == 0) options.traceAllocations = true;
        else {
            std::fprintf(stderr, "mission_bench: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (options.threads > 0) {
        // Read by Mesa's software renderer when the GL context is made.
        setenv("LP_NUM_THREADS", std::to_string(options.threads).c_str(), 1);
        Bench bench(options);
        return bench.Run();
    }
    const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int failed = 0;
    for (int threads : {1, all}) failed |= RunWithThreads(argv[0], options, threads);
    return failed;
}
