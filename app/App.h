#pragma once
// What the sniper executable does with its options (main.cpp only parses them).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    /// Run without a window, on the simulated clock.
    bool headless = false;
    /// --scene: the scene to open (headless: run for `frames` frames; windowed: play).
    std::string scene;
    std::uint64_t frames = 600;
    /// --scenario: a scenario file to run (see the README).
    std::filesystem::path scenario;
    /// --trace: fields a scenario run writes to the events file every frame.
    std::vector<std::string> trace;
    /// --window: a scenario run draws every frame in a window (for its screenshot steps).
    bool window = false;
    /// --events: where the event stream is written as JSON lines.
    std::filesystem::path events;
    /// --seed: seed of the world's random source.
    std::optional<std::uint64_t> seed;
    /// --data-dir: the folder of saved progress and analytics (default: see engine::DataFolder).
    std::filesystem::path dataDir;
    /// --demo: plays the built-in demo.
    bool demo = false;
    /// --screenshot: windowed play writes frame `screenshotFrame` to this PNG file and stops.
    std::filesystem::path screenshot;
    std::uint64_t screenshotFrame = 120;
    /// --content: the content folder.
    std::filesystem::path contentDir;
    /// --bake-navmesh: writes the levels' nav mesh bakes into the content folder and stops.
    bool bakeNavMesh = false;
    /// --bot: the level bot plays (headless: every level of `levels`, printing a table;
    /// windowed: the first of them).
    bool bot = false;
    /// --levels: all, mode1, mode2 or a combined level index 0..29; hunting or a hunting slot
    /// h0..h14 (lists with commas).
    std::string levels = "all";
    /// --account: with --headless --bot, a running account of every level before the table.
    bool account = false;
    /// --shot-at: with --bot and --screenshot, the moment of the screenshot instead of a frame:
    /// "post" (the view from the player's post as play starts), "scope" (through the scope,
    /// the crosshair on the first target), "bullet" (the bullet camera, a few metres short of a
    /// target) or "success" (the success panel, a second after it opens).
    std::string shotAt;
    /// --level-pictures: draws the level panel's pictures into the content folder and stops.
    bool levelPictures = false;
};

/// Runs what the options ask for; returns the process exit code (0 fine, 1 a scenario step
/// failed or the bot lost a level, 2 bad options, content or files).
int RunApp(const AppOptions& options);

} // namespace app
