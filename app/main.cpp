// The sniper executable: parses the options and hands them to the app.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/App.h"
#include "app/BuildInfo.h"
#include "app/ContentLocation.h"

// Binds the options to fields of AppOptions, so one that is not given leaves its field's default.
// Bad options and content that cannot be found both end with 2; otherwise the exit code is the
// app's.
int main(int argc, char** argv) {
    app::AppOptions options;
    std::uint64_t seed = 0;

    CLI::App cli{"A first-person sniper game."};
    cli.set_version_flag("--version", std::string("sniper ") + app::kVersion + " (commit " + app::kCommit + ")");
    // The returned pointers are kept for options that others refer to; each must be declared
    // before the needs or excludes that names it.
    auto* headless = cli.add_flag("--headless", options.headless, "Run without a window, on a simulated clock");
    auto* scene = cli.add_option("--scene", options.scene, "Open this scene (default Game_Play); with --headless, run it");
    cli.add_option("--frames", options.frames, "Frames to run with --headless --scene (default 600)")
        ->needs(scene)
        ->needs(headless);
    auto* scenario = cli.add_option("--scenario", options.scenario, "Run a scenario file (see the README)")->check(CLI::ExistingFile);
    // The delimiter splits one argument into several entries, so "a,b" traces two fields.
    cli.add_option("--trace", options.trace, "With --scenario: write these fields to the events file every frame (comma-separated)")
        ->delimiter(',')
        ->needs(scenario);
    cli.add_flag("--window", options.window, "With --scenario: draw every frame in a window, so screenshot steps write pictures")
        ->needs(scenario)
        ->excludes(headless);
    cli.add_option("--events", options.events, "Write the event stream (JSON lines) to this file");
    // Parsed into a local and copied only when the option was present, which keeps an explicit
    // --seed 0 distinct from no seed at all.
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_option("--data-dir", options.dataDir, "Folder of saved progress and analytics");
    cli.add_flag("--demo", options.demo, "Play the built-in demo");
    auto* screenshot = cli.add_option("--screenshot", options.screenshot, "Windowed: write a frame to this PNG file and stop");
    cli.add_option("--at-frame", options.screenshotFrame, "The frame --screenshot writes (default 120)")->needs(screenshot);
    cli.add_flag("--bake-navmesh", options.bakeNavMesh, "Bake every level's nav mesh into the content folder");
    cli.add_flag("--bot", options.bot, "The level bot plays (with --headless: every level of --levels, then a table)");
    cli.add_option("--levels", options.levels, "Levels for --bot: all, mode1, mode2, 0..29, hunting or h0..h14 (default all)");
    cli.add_flag("--account", options.account, "With --headless --bot: an account of each level (shots, hits, kills)");
    cli.add_option("--shot-at", options.shotAt,
                   "With --bot and --screenshot: post, scope, bullet or success instead of --at-frame")
        ->check(CLI::IsMember({"post", "scope", "bullet", "success"}))
        ->needs(screenshot);
    cli.add_flag("--level-pictures", options.levelPictures, "Draw the level panel's pictures into the content folder");
    // Stays empty unless --content is given; the folder actually used is the one FindContent
    // returns.
    std::filesystem::path content;
    cli.add_option("--content", content,
                   "Content folder (scenes, templates, scenarios; default: share/sniper/content beside the program)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library's exit prints the help, version or error text and returns its own code;
        // every code but zero becomes 2.
        return cli.exit(e) == 0 ? 0 : 2;  // help and the version are not errors; bad options are
    }
    if (*seedOption) options.seed = seed;
    // Has to follow the parse, which fills in the content path. The running executable and the
    // source tree's folder are passed along as the other places to look from.
    engine::Result<std::filesystem::path> found = app::FindContent(
        {.given = content, .executable = app::RunningExecutable(argv[0]), .sourceTree = SNIPER_SOURCE_CONTENT_DIR});
    if (!found) {
        std::fprintf(stderr, "sniper: %s\n", found.error().c_str());
        return 2;
    }
    options.contentDir = found.value();
    return app::RunApp(options);
}
