// A field named by its type alone ("Gauge.level") is read from the first component of that type
// in scene order, active ones first. Checks read it every frame, so the component found is kept
// while the scene's structure stays the same: every change to what the search would find must
// still show in the next read.

#include <gtest/gtest.h>

#include "app/FieldPath.h"
#include "app/ScenarioTable.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace app {
namespace {

struct Gauge : engine::Behaviour {
    float level = 0;
    static void Fields(engine::FieldSet<Gauge>& f) { f("level", &Gauge::level); }
};

TEST(FieldPath, TheFirstOfATypeFollowsEveryChangeOfTheScene) {
    engine::ComponentRegistry::Global().Add<Gauge>("Gauge");
    const FieldPath level = FieldPath::Parse("Gauge.level");
    auto world = std::make_unique<engine::World>();
    auto gauge = [&](const char* name, float value) -> Gauge& {
        Gauge& g = world->CreateObject(name).AddComponent<Gauge>();
        g.level = value;
        return g;
    };
    Gauge& hidden = gauge("Hidden", 1);
    hidden.gameObject().SetActive(false);
    Gauge& shown = gauge("Shown", 2);
    EXPECT_EQ(level.Get(*world), 2) << "an active one before an inactive one";
    shown.level = 5;
    EXPECT_EQ(level.Get(*world), 5) << "the kept component is read afresh";
    hidden.gameObject().SetActive(true);
    EXPECT_EQ(level.Get(*world), 1) << "activated: first in scene order";
    world->Destroy(hidden.gameObject());
    world->Tick(0.02);
    EXPECT_EQ(level.Get(*world), 5) << "removed";
    world->Destroy(shown.gameObject());
    world->Tick(0.02);
    EXPECT_THROW(level.Get(*world), ScenarioFailure) << "none left";
    gauge("Late", 7);
    EXPECT_EQ(level.Get(*world), 7) << "finding nothing is not kept";

    world = std::make_unique<engine::World>();  // another world, perhaps at the same address
    gauge("Fresh", 9);
    EXPECT_EQ(level.Get(*world), 9);
}

} // namespace
} // namespace app
