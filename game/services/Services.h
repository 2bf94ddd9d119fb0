#pragma once
// The outside services the game's behaviours reach: the world they run in, the key-value store of
// saved progress, the analytics service and the advertising service. The host installs them
// before the first scene loads; tests install an in-memory store and their own services.

namespace engine {
class KeyValueStore;
class World;
} // namespace engine

namespace game {

class AnalyticsService;
class AdvertisingService;

class Services {
public:
    /// Makes the services reachable; they must outlive every later call (until Uninstall).
    /// `analytics` and `advertising` may be null: calls to a missing service are skipped.
    static void Install(engine::World& world, engine::KeyValueStore& store, AnalyticsService* analytics,
                        AdvertisingService* advertising);
    static void Uninstall();
    static bool installed() { return world_ != nullptr; }

    /// The running world; the program stops with a message if nothing was installed.
    static engine::World& world();
    /// The saved progress; the program stops with a message if nothing was installed.
    static engine::KeyValueStore& store();
    static AnalyticsService* analytics() { return analytics_; }
    static AdvertisingService* advertising() { return advertising_; }

private:
    static inline engine::World* world_ = nullptr;
    static inline engine::KeyValueStore* store_ = nullptr;
    static inline AnalyticsService* analytics_ = nullptr;
    static inline AdvertisingService* advertising_ = nullptr;
};

} // namespace game
