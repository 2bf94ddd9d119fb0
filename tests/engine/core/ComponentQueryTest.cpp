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

} // namespace
