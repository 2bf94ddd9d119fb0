/*
 * Turns parsed options into one run of the program and its exit code. RunApp tries the modes in a
 * fixed order: nav mesh bake, level pictures, scenario, bot, headless scene, window, demo.
 * Windowed play alone can hand over to another mode: when no window opens, the demo runs instead.
 * Headless scene runs and windowed play share SessionHost, so both work on the saved progress in
 * the data folder, while the windowed bot plays on a store in memory. A standard exception from a
 * mode ends as exit code 2.
 */
#include "app/App.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "app/EventRecorder.h"
#include "app/GameHost.h"
#include "app/LevelPictures.h"
#include "app/NavMeshBaking.h"
#include "app/LevelBot.h"
#include "app/ScenarioRunner.h"
#include "engine/platform/WindowHost.h"
#include "engine/store/DataFolder.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/bullet/follow.h"
#include "game/damage/DamageManager.h"
#include "game/state/GlobalScripts.h"
#include "game/state/HuntingRoad.h"
#include "game/weapon/Gun.h"

namespace app {
namespace {

/// The scenario the demo plays.
constexpr const char* kDemoScenario = "scenarios/shoot_level.json";
/// The scene windowed play opens without --scene.
constexpr const char* kFirstScene = "MainMenu";

// std::clock counts processor time used by the process, not wall time, and one reading means
// nothing by itself, so callers subtract two.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The exit code of a failed run is the scenario's own; success is 0. RunApp passes echoLog as true
// for the demo and false for a file given with --scenario.
int RunScenarioMode(const AppOptions& options, const std::filesystem::path& file, bool echoLog) {
    ScenarioOptions scenario;
    scenario.contentDir = options.contentDir;
    scenario.eventsFile = options.events;
    scenario.seed = options.seed;
    scenario.echoLog = echoLog;
    scenario.trace = options.trace;
    scenario.window = options.window;
    // Scenarios keep the player's progress out of it: their store is in memory, and analytics
    // go to disk only into a data folder named on the command line.
    if (!options.dataDir.empty())
        scenario.analyticsFile = engine::DataFolder(options.dataDir) / game::AnalyticsService::kFileName;
    const double start = CpuSeconds();
    ScenarioResult result = RunScenarioFile(file, scenario);
    const double cpu = CpuSeconds() - start;
    // Notes come out before the verdict, so a failing run shows them too.
    for (const std::string& note : result.notes) std::fprintf(stderr, "%s: %s\n", file.string().c_str(), note.c_str());
    if (!result.passed()) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return result.exitCode;
    }
    // The hash is padded to 16 hex digits, so runs can be compared by eye: a hash of 255 prints as
    // 00000000000000ff.
    std::printf("%s: passed, %llu frames in %.3f s of CPU, events %016llx\n", file.string().c_str(),
                static_cast<unsigned long long>(result.frames), cpu, static_cast<unsigned long long>(result.eventHash));
    return 0;
}

/// The host of a real session: the player's saved progress and analytics in the data folder.
std::unique_ptr<GameHost> SessionHost(const AppOptions& options, bool deviceAudio) {
    const std::filesystem::path data = engine::DataFolder(options.dataDir);
    HostOptions hostOptions;
    hostOptions.contentDir = options.contentDir;
    hostOptions.seed = options.seed;
    hostOptions.analyticsFile = data / game::AnalyticsService::kFileName;
    hostOptions.echoLog = true;
    hostOptions.deviceAudio = deviceAudio;
    // A string_view need not end in a null character, so its length is passed as the precision of
    // %.*s.
    auto store = std::make_unique<engine::SqliteStore>(data, [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    return std::make_unique<GameHost>(hostOptions, std::move(store));
}

int RunSceneMode(const AppOptions& options) {
    auto host = SessionHost(options, false);
    // Declared after the host, so it is destroyed first, while the world, store and analytics it
    // was given still exist.
    EventRecorder events(host->world(), host->store(), host->analytics());
    if (!options.events.empty()) events.WriteTo(options.events);
    host->OpenScene(options.scene);
    // A quit request is looked at before each frame, so the run may be shorter than --frames; the
    // summary therefore prints the world's own frame count.
    for (std::uint64_t i = 0; i < options.frames && !host->world().quitRequested(); ++i) host->Frame();
    events.CloseFile();
    host->CheckWrites();
    std::printf("%s: ran %llu frames\n", options.scene.c_str(),
                static_cast<unsigned long long>(host->world().time().frameCount()));
    return 0;
}

/// Windowed play; nothing (with the reason on stderr) when no window can be opened.
std::optional<int> RunWindowMode(const AppOptions& options) {
    // The scene opens before the window is tried, so a failed window comes after the scene has
    // already opened on the saved progress. This host is gone by the time RunApp starts the demo.
    auto host = SessionHost(options, true);
    host->OpenScene(options.scene.empty() ? kFirstScene : options.scene);
    auto window = engine::WindowHost::Create(host->world());
    if (!window) {
        std::fprintf(stderr, "sniper: cannot open a window (%s)\n", window.error().c_str());
        return std::nullopt;
    }
    if (!options.screenshot.empty()) window.value()->RequestScreenshot(options.screenshot, options.screenshotFrame);
    const int result = window.value()->Run();
    if (!window.value()->screenshotError().empty())
        std::fprintf(stderr, "sniper: %s\n", window.value()->screenshotError().c_str());
    return result;
}

int RunBakeMode(const AppOptions& options) {
    const NavMeshBakeReport report = BakeNavMeshes(options.contentDir);
    for (const std::string& line : report.baked) std::printf("baked %s\n", line.c_str());
    for (const std::string& line : report.errors) std::fprintf(stderr, "sniper: %s\n", line.c_str());
    return report.errors.empty() ? 0 : 2;
}

/// The levels of --levels, or nothing (with the reason on stderr).
std::optional<std::vector<BotLevel>> BotLevels(const AppOptions& options) {
    engine::Result<std::vector<BotLevel>> levels = ParseBotLevels(options.levels);
    if (!levels) {
        std::fprintf(stderr, "sniper: %s\n", levels.error().c_str());
        return std::nullopt;
    }
    return levels.value();
}

/// Headless: the bot plays every level asked for and prints its table; 0 when it won them all
/// without shooting a civilian.
int RunBotMode(const AppOptions& options) {
    std::optional<std::vector<BotLevel>> levels = BotLevels(options);
    if (!levels) return 2;
    BotOptions bot;
    bot.contentDir = options.contentDir;
    bot.levels = *levels;
    bot.seed = options.seed;
    bot.account = options.account;
    const double start = CpuSeconds();
    const std::vector<BotLevelResult> results = RunBotLevels(bot);
    const double cpu = CpuSeconds() - start;
    std::printf("%s", BotTable(results).c_str());
    std::size_t won = 0;
    std::uint64_t frames = 0;
    bool civilian = false;
    for (const BotLevelResult& r : results) {
        won += r.won ? 1 : 0;
        frames += r.frames;
        civilian = civilian || r.civilianShot;
    }
    std::printf("bot: won %zu of %zu level(s), %llu frames in %.2f s of CPU\n", won, results.size(),
                static_cast<unsigned long long>(frames), cpu);
    // Reads as (all won and no civilian shot) ? 0 : 1. Winning 29 of 30 gives 1, and so does
    // winning 30 of 30 with one civilian shot; an empty result list gives 0.
    return won == results.size() && !civilian ? 0 : 1;
}

/// A bullet-camera moment worth a picture: the camera rides a bullet that is within four metres
/// of a living target.
bool BulletNearTarget(engine::World& world) {
    const game::Gun* gun = game::Gun::instance.get();
    if (!game::follow::followChk || !gun || !gun->bullet) return false;
    const engine::Vec3 at = gun->bullet->transform().position();
    // Dead targets are skipped, and the limit is strict: 3.9 metres counts, exactly 4 does not.
    for (const game::DamageManager* target : world.FindObjectsOfType<game::DamageManager>())
        if (!target->killed && engine::math::Distance(at, target->transform().position()) < 4.0f) return true;
    return false;
}

/// Windowed: the bot plays the first level of --levels in a window, on saved progress of its
/// own (in memory); with --screenshot it writes the frame asked for and stops.
int RunWindowBotMode(const AppOptions& options) {
    std::optional<std::vector<BotLevel>> levels = BotLevels(options);
    if (!levels) return 2;
    // An empty list counts as success: no window opens and the exit code is 0.
    if (levels->empty()) return 0;
    const BotLevel level = levels->front();
    HostOptions hostOptions;
    hostOptions.contentDir = options.contentDir;
    hostOptions.seed = options.seed;
    hostOptions.echoLog = true;
    hostOptions.deviceAudio = true;
    GameHost host(hostOptions, std::make_unique<engine::MemoryStore>());
    // Mode and level are set before OpenScene, so the scene's scripts start with them in place. A
    // combined index splits into mode and slot: with 15 slots per mode, index 17 gives mode 2,
    // slot 2, and index 4 gives mode 1, slot 4. A hunting level uses mode 1 whatever its index.
    host.store().SetInt("Mode", level.hunting || level.index < game::GlobalScripts::kSlotsPerMode ? 1 : 2);
    game::GlobalScripts::CurrLevelIndex = level.index % game::GlobalScripts::kSlotsPerMode;
    host.OpenScene(level.hunting ? game::HuntingRoad::kScene : "Game_Play");
    auto window = engine::WindowHost::Create(host.world());
    if (!window) {
        std::fprintf(stderr, "sniper: cannot open a window (%s)\n", window.error().c_str());
        return 2;
    }
    engine::WindowHost& screen = *window.value();
    const bool atMoment = !options.shotAt.empty();
    // With --shot-at the frame is not known yet, so the request is left to the loop below.
    if (!options.screenshot.empty() && !atMoment) screen.RequestScreenshot(options.screenshot, options.screenshotFrame);
    LevelBot bot(host.world());
    // Keeps the request to one, since a moment can last many frames.
    bool requested = false;
    std::uint64_t endFrame = 0;
    int successFrames = 0;
    for (;;) {
        bot.BeforeFrame();
        bool moment = false;
        if (options.shotAt == "post") moment = bot.atPost();
        else if (options.shotAt == "scope") moment = bot.onTarget();
        else if (options.shotAt == "bullet") moment = BulletNearTarget(host.world());
        else if (options.shotAt == "success") {
            // A second after the panel opens, once its buttons have come in.
            const engine::GameObject* panel = host.world().Find("Canvas/SuccessPanel");
            // The count starts again if the panel goes away. Testing for exactly 60 makes the
            // moment true for one frame per opening, a second in at 60 frames per second.
            successFrames = panel ? successFrames + 1 : 0;
            moment = successFrames == 60;
        }
        if (atMoment && moment && !requested) {
            // Names the coming frame, the one RunFrame is about to run, because the moment was
            // judged on the state before it.
            screen.RequestScreenshot(options.screenshot, host.world().time().frameCount() + 1);
            requested = true;
        }
        if (!screen.RunFrame()) break;
        // The end panel stays up a moment before the window closes.
        if (bot.finished() && endFrame == 0) endFrame = host.world().time().frameCount() + 180;
        // endFrame stays 0 until the bot finishes, then is fixed once: finishing at frame 1000
        // closes the window at 1180. With --screenshot this exit is off, so the loop ends only
        // when RunFrame returns false.
        if (endFrame != 0 && host.world().time().frameCount() >= endFrame && options.screenshot.empty()) break;
    }
    if (!screen.screenshotError().empty()) {
        std::fprintf(stderr, "sniper: %s\n", screen.screenshotError().c_str());
        return 1;
    }
    return 0;
}

int RunLevelPicturesMode(const AppOptions& options) {
    const LevelPicturesReport report = WriteLevelPictures(options.contentDir);
    for (const std::string& line : report.written) std::printf("wrote %s\n", line.c_str());
    for (const std::string& line : report.errors) std::fprintf(stderr, "sniper: %s\n", line.c_str());
    return report.errors.empty() ? 0 : 2;
}

} // namespace

// The order of the tests decides between options given together: --scenario wins over --bot, and
// --bot over --scene. A headless run with no other mode asked for falls through to the demo.
int RunApp(const AppOptions& options) {
    try {
        if (options.bakeNavMesh) return RunBakeMode(options);
        if (options.levelPictures) return RunLevelPicturesMode(options);
        if (!options.scenario.empty()) return RunScenarioMode(options, options.scenario, false);
        if (options.bot) return options.headless ? RunBotMode(options) : RunWindowBotMode(options);
        if (options.headless && !options.scene.empty()) return RunSceneMode(options);
        if (!options.headless && !options.demo) {
            // An empty result means that no window opened; a session that did run returns its own
            // code and never reaches the demo.
            if (std::optional<int> played = RunWindowMode(options)) return *played;
            std::fprintf(stderr, "sniper: playing the headless demo instead\n");
        }
        return RunScenarioMode(options, options.contentDir / kDemoScenario, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sniper: %s\n", e.what());
        return 2;
    }
}

} // namespace app
