// Component queries answer by class the way a cast would: a query for a class finds it and every
// class derived from it, never a sibling, whichever way the component was made and whichever
// classes were asked about first (the answers are remembered per class).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace {

using engine::Component;
using engine::GameObject;

struct Weapon : Component {};
struct Rifle : Weapon {};
struct Pistol : Weapon {};
struct Scope : Component {};
/// An interface that is not a component.
struct Aimable {
    virtual ~Aimable() = default;
};
struct AimedRifle : Rifle, Aimable {};

template <class T>
std::vector<Component*> Found(const GameObject& o) {
    std::vector<Component*> found;
    for (T* t : o.GetComponents<T>()) found.push_back(dynamic_cast<Component*>(t));
    return found;
}

TEST(ComponentQuery, AClassFindsItselfAndWhatDerivesFromItHoweverItWasMade) {
    engine::ComponentRegistry registry;
    registry.Add<Pistol>("Pistol");
    engine::World world;

    // Answers learnt on one object must hold for the next: ask about classes it lacks first.
    GameObject& bare = world.CreateObject("Bare");
    Scope& lone = bare.AddComponent<Scope>();
    EXPECT_EQ(bare.GetComponent<Weapon>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Rifle>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Aimable>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Scope>(), &lone);

    GameObject& o = world.CreateObject("Armoury");
    Component& pistol = o.AttachComponent(registry.Find("Pistol")->create());  // made by name
    Scope& scope = o.AddComponent<Scope>();
    Component& rifle = o.AttachComponent(std::make_unique<Rifle>());  // made elsewhere, handed over
    AimedRifle& aimed = o.AddComponent<AimedRifle>();

    struct Case {
        const char* query;
        std::vector<Component*> found, expected;
    };
    const std::vector<Case> cases{
        {"Weapon", Found<Weapon>(o), {&pistol, &rifle, &aimed}},
        {"Rifle", Found<Rifle>(o), {&rifle, &aimed}},
        {"Pistol", Found<Pistol>(o), {&pistol}},
        {"AimedRifle", Found<AimedRifle>(o), {&aimed}},
        {"Scope", Found<Scope>(o), {&scope}},
        {"Aimable", Found<Aimable>(o), {&aimed}},
        {"Component", Found<Component>(o), {&pistol, &scope, &rifle, &aimed}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.query;

    EXPECT_EQ(o.GetComponent<Weapon>(), &pistol);
    EXPECT_EQ(o.GetComponent<Rifle>(), &rifle);
    EXPECT_EQ(o.GetComponent<Aimable>(), static_cast<Aimable*>(&aimed));
    const Component& constRifle = rifle;
    EXPECT_EQ(constRifle.As<Weapon>(), &rifle);
    EXPECT_EQ(constRifle.As<Pistol>(), nullptr);

    // Through the hierarchy, and a removed component is no longer found.
    GameObject& child = world.CreateObject("Sling");
    child.transform().SetParent(&o.transform());
    Rifle& spare = child.AddComponent<Rifle>();
    EXPECT_EQ(o.GetComponentsInChildren<Rifle>().size(), 3u);
    EXPECT_EQ(child.GetComponentInParent<Pistol>(), &pistol);
    world.Destroy(rifle);
    world.Tick(0.02);
    EXPECT_EQ(o.GetComponent<Rifle>(), &aimed);
    EXPECT_EQ(o.GetComponentsInChildren<Weapon>(), (std::vector<Weapon*>{static_cast<Weapon*>(&pistol), &aimed, &spare}));
}

// Components that list themselves while they run (World::Enlisted): the lists follow enabling,
// disabling, (de)activation and removal, in the order the components were enabled.
struct Beacon : engine::Behaviour {
    void OnEnable() override { world().Enlist(*this); }
    void OnDisable() override { world().Delist(*this); }
};
struct Flare : Beacon {};  // enlisted by its base: in the base's list
struct Buoy : engine::Behaviour {
    void OnEnable() override { world().Enlist(*this); }
    void OnDisable() override { world().Delist(*this); }
};

TEST(EnlistedComponents, FollowWhatRunsInTheOrderItWasEnabled) {
    engine::World world, other;
    GameObject& boat = world.CreateObject("Boat");
    Beacon& a = boat.AddComponent<Beacon>();
    Beacon& b = world.CreateObject("Mast", &boat.transform()).AddComponent<Beacon>();
    Flare& c = world.CreateObject("Shore").AddComponent<Flare>();
    Buoy& buoy = world.CreateObject("Bay").AddComponent<Buoy>();
    GameObject& laterObject = world.CreateObject("Later");
    laterObject.SetActive(false);
    Beacon& later = laterObject.AddComponent<Beacon>();  // not running yet
    Beacon& elsewhere = other.CreateObject("Elsewhere").AddComponent<Beacon>();

    using Beacons = std::vector<Beacon*>;
    EXPECT_EQ(world.Enlisted<Beacon>(), (Beacons{&a, &b, &c}));
    EXPECT_EQ(world.Enlisted<Buoy>(), (std::vector<Buoy*>{&buoy}));
    EXPECT_TRUE(world.Enlisted<Flare>().empty()) << "only a class's own Enlist calls fill its list";
    EXPECT_EQ(other.Enlisted<Beacon>(), (Beacons{&elsewhere})) << "each world has its own lists";

    b.SetEnabled(false);
    EXPECT_EQ(world.Enlisted<Beacon>(), (Beacons{&a, &c}));
    b.SetEnabled(true);
    laterObject.SetActive(true);
    EXPECT_EQ(world.Enlisted<Beacon>(), (Beacons{&a, &c, &b, &later})) << "enabled again: at the end";
    boat.SetActive(false);  // takes its child along
    EXPECT_EQ(world.Enlisted<Beacon>(), (Beacons{&c, &later}));
    world.Destroy(c.gameObject());
    EXPECT_EQ(world.Enlisted<Beacon>(), (Beacons{&c, &later})) << "listed until the removal at the frame's end";
    world.Tick(0.02);
    EXPECT_EQ(world.Enlisted<Beacon>(), (Beacons{&later}));
}

} // namespace
