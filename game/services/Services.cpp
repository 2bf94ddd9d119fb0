/*
 * Keeps the process-wide pointers behind the Services accessors: Install stores them, the two
 * reference getters check theirs on each call, and Uninstall sets them back to null without
 * destroying anything.
 */
#include "game/services/Services.h"

#include <cstdio>
#include <cstdlib>

namespace game {
namespace {
// Ends the process instead of returning, so the getters below cannot go on to dereference null.
[[noreturn]] void Missing(const char* what) {
    std::fprintf(stderr, "game::Services: %s used before Services::Install (the host installs it before loading a scene)\n", what);
    std::abort();
}
} // namespace

void Services::Install(engine::World& world, engine::KeyValueStore& store, AnalyticsService* analytics,
                       AdvertisingService* advertising) {
    world_ = &world;
    store_ = &store;
    analytics_ = analytics;
    advertising_ = advertising;
}

void Services::Uninstall() {
    world_ = nullptr;
    store_ = nullptr;
    analytics_ = nullptr;
    advertising_ = nullptr;
}

engine::World& Services::world() {
    if (!world_) Missing("the world");
    return *world_;
}

engine::KeyValueStore& Services::store() {
    if (!store_) Missing("the key-value store");
    return *store_;
}

} // namespace game
