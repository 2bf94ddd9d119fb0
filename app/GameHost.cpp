#include "app/GameHost.h"

#include <cstdio>
#include <stdexcept>

#include "app/UnsavedProgressNotice.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OpenALAudio.h"
#include "engine/core/StaticFields.h"
#include "engine/Modules.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameContent.h"
#include "game/menu/SettingPanel.h"
#include "game/services/Services.h"

namespace app {

GameHost::GameHost(const HostOptions& options, std::unique_ptr<engine::KeyValueStore> store)
    : options_(options), frameSeconds_(options.frameSeconds), store_(std::move(store)) {
    game::RegisterAllComponents();
    const engine::StaticFields& statics = engine::StaticFields::Global();
    for (const std::string& name : statics.Names()) startStatics_.emplace_back(name, statics.Find(name)->write());
    // A failed analytics write is said once in the debug log (on stderr in the app).
    auto analyticsErrors = [this](std::string_view line) {
        if (world_) world_->log().Write(line);
    };
    if (!options.analyticsFile.empty()) {
        try {
            analytics_ = std::make_unique<game::AnalyticsService>(options.analyticsFile, analyticsErrors);
        } catch (const std::runtime_error& e) {
            // Play goes on without the file; headless runs fail on it in CheckWrites.
            analyticsOpenError_ = e.what();
        }
    }
    if (!analytics_) analytics_ = std::make_unique<game::AnalyticsService>();
    Build();
}

void GameHost::Build() {
    const HostOptions& options = options_;
    world_ = std::make_unique<engine::World>();
    engine::World& world = *world_;
    world.log().SetEcho(options.echoLog);
    if (!analyticsOpenError_.empty()) world.log().Write(analyticsOpenError_ + "; events are kept in memory only");
    if (options.seed) world.random().Seed(*options.seed);
    // Headless runs get silent sound that still keeps time.
    std::unique_ptr<engine::AudioBackend> audio;
    if (options.deviceAudio) {
        auto log = [&world](std::string_view line) { world.log().Write(line); };
        audio = engine::OpenALAudio::Create({.nullDevice = false, .log = log});
    } else {
        audio = std::make_unique<engine::NullAudio>();
    }
    engine::InstallModules(world, {.audio = std::move(audio)});
    world.AddSystem<UnsavedProgressNotice>(world, *store_);  // after Labels: it draws a label each frame

    std::vector<std::string> errors = game::LoadGameContent(world, options.contentDir);
    if (!errors.empty()) {
        std::string message = "the content in " + options.contentDir.string() + " has errors:";
        for (const std::string& e : errors) message += "\n  " + e;
        throw std::runtime_error(message);
    }
    game::Services::Install(world, *store_, analytics_.get(), &advertising_);
    game::SettingPanel::ApplySaved(world, *store_);
}

GameHost::~GameHost() {
    // The scene's behaviours may still reach the services while the world removes them.
    world_.reset();
    game::Services::Uninstall();
}

void GameHost::Restart() {
    world_.reset();
    game::Services::Uninstall();
    // What a new process starts with. A reference is emptied before it is looked up again, and
    // the objects it named went with the old world, so it stays empty.
    engine::LoadContext context(nullptr, nullptr);
    const engine::StaticFields& statics = engine::StaticFields::Global();
    for (const auto& [name, value] : startStatics_) {
        context.where = name;
        statics.Find(name)->read(value, context);
    }
    try {
        context.RunFixups();
    } catch (const engine::FieldError&) {
    }
    Build();
}

void GameHost::CheckWrites() const {
    if (!analyticsOpenError_.empty()) throw std::runtime_error(analyticsOpenError_);
    if (!analytics_->writeError().empty()) throw std::runtime_error(analytics_->writeError());
}

void GameHost::OpenScene(std::string_view name) {
    if (!world_->HasScene(name)) throw std::runtime_error("no scene named \"" + std::string(name) + "\" in the content");
    world_->LoadSceneNow(name);
}

} // namespace app
