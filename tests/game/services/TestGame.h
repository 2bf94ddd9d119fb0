#pragma once
// A headless game for tests: a world with the engine's modules (silent audio), an in-memory store, an
// in-memory analytics service and the null advertising service, installed as the game's services.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/InstalledWorld.h"
#include "engine/anim/RegisterComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/services/AdvertisingService.h"
#include "game/services/AnalyticsService.h"
#include "game/services/Services.h"

namespace game::test {

class TestGame {
public:
    TestGame() {
        RegisterAllComponents();
        world.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
        Services::Install(world, store, &analytics, &advertising);
    }
    ~TestGame() { Services::Uninstall(); }
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    /// Runs `count` frames of `seconds` real time each.
    void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) world.Tick(seconds);
    }
    /// Builds scene objects from their JSON description (as in a scene file) and wakes them.
    std::vector<engine::GameObject*> Build(const char* objectsJson) {
        return engine::SceneLoader::Build(world, nlohmann::json::parse(objectsJson));
    }
    /// Registers a scene made of JSON objects, for LoadScene.
    void RegisterScene(const std::string& name, int buildIndex, std::string objectsJson) {
        world.RegisterScene(name, buildIndex, [objectsJson](engine::World& w) {
            engine::SceneLoader::Build(w, nlohmann::json::parse(objectsJson));
        });
    }
    engine::GameObject& Object(const char* path) {
        engine::GameObject* object = world.FindIncludingInactive(path);
        if (!object) throw std::runtime_error(std::string("test scene has no object ") + path);
        return *object;
    }
    bool Active(const char* path) { return Object(path).activeInHierarchy(); }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : analytics.events()) names.push_back(e.name);
        return names;
    }
    std::size_t CountEvent(const std::string& name) const {
        const auto names = EventNames();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    bool AudioPaused() { return engine::AudioSystem::Of(world).paused(); }

    engine::MemoryStore store;
    AnalyticsService analytics;
    NullAdvertising advertising;
    std::vector<std::string> log;
    test_support::InstalledWorld world;  // last: removed first, while the services still exist
};

} // namespace game::test
