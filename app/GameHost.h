#pragma once
// The headless host: one World with the game's content and services, run frame by frame on a
// simulated clock. The scenario runner, the app's headless modes, tests and benchmarks use it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/services/AdvertisingService.h"
#include "game/services/AnalyticsService.h"

namespace engine {
class KeyValueStore;
} // namespace engine

namespace app {

struct HostOptions {
    /// The content folder (scenes/, templates/).
    std::filesystem::path contentDir;
    /// Real seconds of each simulated frame (1/60 by default).
    double frameSeconds = 1.0 / 60.0;
    /// Seed of the world's random source; unset keeps the engine's fixed default.
    std::optional<std::uint64_t> seed;
    /// Where analytics events are appended as JSON lines; empty keeps them in memory only.
    std::filesystem::path analyticsFile;
    /// Copies the debug log to stderr.
    bool echoLog = false;
    /// Sound through the system's device (windowed play); otherwise a silent recording device.
    bool deviceAudio = false;
};

class GameHost {
public:
    /// Builds the world, loads the content, installs the game's services and applies the saved
    /// settings (sound, drawing quality). Throws
    /// std::runtime_error listing every content error (each naming its file, object and field).
    GameHost(const HostOptions& options, std::unique_ptr<engine::KeyValueStore> store);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::World& world() { return *world_; }
    engine::KeyValueStore& store() { return *store_; }
    game::AnalyticsService& analytics() { return *analytics_; }

    /// Opens the first scene now. Throws std::runtime_error for an unknown scene name.
    void OpenScene(std::string_view name);
    /// Throws std::runtime_error naming the file and the cause when analytics events could not
    /// all be written to their file (headless runs check this before they pass).
    void CheckWrites() const;
    /// Quits the game and starts it again as its next run would: the world and its services are
    /// torn down, the game's statics take back the values they had when this host was built, and
    /// a new world is built as the constructor builds one, on the same store and analytics (kept
    /// like saved progress on a device). No scene is open until OpenScene. Throws as the
    /// constructor does.
    void Restart();
    /// Runs one frame of the simulated clock (headless runs).
    void Frame() { world_->Tick(frameSeconds_); }
    double frameSeconds() const { return frameSeconds_; }

private:
    /// The world of a run: content, services and saved settings (the constructor's work).
    void Build();

    HostOptions options_;
    /// The game's statics ("Class.field" values) as this host found them.
    std::vector<std::pair<std::string, nlohmann::json>> startStatics_;
    double frameSeconds_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<game::AnalyticsService> analytics_;
    std::string analyticsOpenError_;  // why the analytics file could not be opened; empty if it was
    game::NullAdvertising advertising_;
    std::unique_ptr<engine::World> world_;
};


} // namespace app
