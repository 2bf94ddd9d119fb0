/*
 * Tests how scenes and templates written as JSON become objects in a World, and how a World
 * changes from one scene to another. SceneLoader builds the objects, fills the fields that Health
 * and Needy declare and resolves references by path; its checking and registering calls return
 * faults as text, with an empty string for success. The fixture gives each test a new World, while
 * Health::created is shared by the whole process and counts Awake calls, which shows when game
 * code ran. The last two tests register scenes as functions instead and drive the changes with
 * Tick.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "Recorder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

using engine::GameObject;
using engine::Json;
using engine::Ref;
using engine::SceneLoader;
using engine::World;

namespace {

// Carries a spread of field kinds for the loader to convert: numbers, text, a vector, a colour,
// lists, references and a template. A key in JSON must match a name listed in Fields, or it is
// reported as unknown; a field that JSON leaves out keeps the default given here.
struct Health : engine::Behaviour {
    static inline int created = 0;  // a static survives scene changes
    int hp = 100;
    float armour = 0;
    std::string label;
    engine::Vec3 offset{0};
    engine::Color tint;
    std::vector<int> table;
    Ref<GameObject> deadBody;
    // JSON gives the path of an object, and the reference ends up at the Health on that object. An
    // object without a Health is an error.
    Ref<Health> buddy;
    // JSON gives a template's name, and the field then shares the template the world holds under
    // it.
    std::shared_ptr<const engine::Template> effect;
    float reach = 1;
    std::vector<float> zooms{40};
    // Narrower than int on purpose of the range check: -1 must be refused, where a plain
    // conversion would wrap it to 255.
    std::uint8_t alpha = 255;
    void Awake() override { ++created; }
    static void Fields(engine::FieldSet<Health>& f) {
        using engine::FieldRange;
        // Each call adds one field and returns something callable, which is what lets the calls
        // chain. Both kinds of bound are exclusive: a reach of 0 is refused, and so is a zoom of
        // 180. Items(1) sets the least length of the list, while the bounds apply to its items one
        // by one.
        f("hp", &Health::hp)("armour", &Health::armour)("label", &Health::label)("offset", &Health::offset)(
            "tint", &Health::tint)("table", &Health::table)("deadBody", &Health::deadBody)("buddy", &Health::buddy)(
            "effect", &Health::effect)("reach", &Health::reach, FieldRange::Above(0))(
            "zooms", &Health::zooms, FieldRange::Inside(0, 180).Items(1))("alpha", &Health::alpha);
    }
};

// Required turns both a missing target and an explicit null into an error. An instance of a
// template may still leave it out when the template has set it.
struct Needy : engine::Behaviour {
    Ref<GameObject> target;
    static void Fields(engine::FieldSet<Needy>& f) { f("target", &Needy::target, engine::FieldFlags::Required); }
};

class SceneFiles : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so one process can add the same names to the global
    // registry many times. The counter must go back to 0 here, or wakings from an earlier test
    // would be counted in the next.
    void SetUp() override {
        engine::ComponentRegistry::Global().Add<Health>("Health");
        engine::ComponentRegistry::Global().Add<Needy>("Needy");
        Health::created = 0;
    }
    // Takes the bare array of objects, not the document with an "objects" key that Check and the
    // scene files use. It builds straight into the fixture's world and returns the roots.
    std::vector<GameObject*> Build(const char* objects) { return SceneLoader::Build(world, Json::parse(objects)); }
    // The test framework constructs the fixture anew for each test, so templates and objects never
    // carry over from one to the next.
    World world;
};

} // namespace

// The root is inactive so that filled fields can be examined before any Awake runs. Target_A
// refers to Target_B and Body, which come later in the data, so references can only be resolved
// once those objects exist.
TEST_F(SceneFiles, FieldsAndReferencesAreFilled) {
    auto roots = Build(R"js([
      {"name": "Level_03", "active": false, "children": [
        {"name": "Target_A", "tag": "Enemy", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Health", "hp": 250, "armour": 0.5, "label": "guard", "offset": [0, 1, 0],
                         "tint": "#ff000080", "table": [1, 2, 3], "deadBody": "/Level_03/Body",
                         "buddy": "/Level_03/Target_B"}]},
        {"name": "Target_B", "components": [{"type": "Health", "enabled": false}]},
        {"name": "Body"}
      ]}])js");
    ASSERT_EQ(roots.size(), 1u);
    // Find paths have no leading slash, unlike references in JSON. The search must include
    // inactive objects because the root is switched off.
    GameObject* a = world.FindIncludingInactive("Level_03/Target_A");
    ASSERT_NE(a, nullptr);
    auto* health = a->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->hp, 250);
    EXPECT_FLOAT_EQ(health->armour, 0.5f);
    EXPECT_EQ(health->label, "guard");
    EXPECT_EQ(health->offset, engine::Vec3(0, 1, 0));
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(health->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(health->table, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(health->deadBody.get(), world.FindIncludingInactive("Level_03/Body"));
    EXPECT_EQ(health->buddy.get(), world.FindIncludingInactive("Level_03/Target_B")->GetComponent<Health>());
    EXPECT_FALSE(health->buddy->enabled());
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 8);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(Health::created, 0) << "an inactive root wakes nothing";
    roots[0]->SetActive(true);
    // Two objects carry a Health, and both wake, although Target_B's component is disabled:
    // enabled false does not hold back Awake.
    EXPECT_EQ(Health::created, 2);
}

// Both copies have a root named Guard, so looking "/Guard/Corpse" up in the world could not tell
// them apart. The path has to be resolved inside the copy being built.
TEST_F(SceneFiles, TemplateCopiesResolveTheirOwnReferences) {
    auto recipe = engine::Template::FromJson("Guard", Json::parse(R"js(
      {"name": "Guard", "components": [{"type": "Health", "deadBody": "/Guard/Corpse"}],
       "children": [{"name": "Corpse", "active": false}]})js"), "Guard.json");
    world.AddTemplate("Guard", recipe);
    GameObject& first = world.Instantiate(*recipe, {0, 0, 10}, engine::math::Euler(0, 180, 0));
    GameObject& second = world.Instantiate(*recipe, {5, 0, 0}, {});
    auto* h1 = first.GetComponent<Health>();
    auto* h2 = second.GetComponent<Health>();
    // The corpse is the only child in the template, so index 0 is the copy's own corpse.
    EXPECT_EQ(h1->deadBody.get(), &first.transform().GetChild(0).gameObject());
    EXPECT_EQ(h2->deadBody.get(), &second.transform().GetChild(0).gameObject());
    EXPECT_NE(h1->deadBody.get(), h2->deadBody.get());
    EXPECT_EQ(first.transform().position(), engine::Vec3(0, 0, 10));
    EXPECT_EQ(Health::created, 2);
}

// An instance's own name and position replace the template's, while hp stays at the template's 30.
// References from elsewhere in the scene use the new name, as Boss does with "/Level/Guard (2)".
TEST_F(SceneFiles, SceneInstancesOfTemplatesTakeOverrides) {
    world.AddTemplate("Guard", engine::Template::FromJson("Guard", Json::parse(R"js(
      {"name": "Guard", "components": [{"type": "Health", "hp": 30}]})js"), "Guard.json"));
    Build(R"js([{"name": "Level", "children": [{"template": "Guard", "name": "Guard (2)", "position": [4, 0, 0]}]},
              {"name": "Boss", "components": [{"type": "Health", "buddy": "/Level/Guard (2)", "effect": "Guard"}]}])js");
    GameObject* guard = world.Find("Level/Guard (2)");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetComponent<Health>()->hp, 30);
    EXPECT_EQ(guard->transform().position(), engine::Vec3(4, 0, 0));
    auto* boss = world.Find("Boss")->GetComponent<Health>();
    EXPECT_EQ(boss->buddy.get(), guard->GetComponent<Health>());
    // Compares pointers: the field must share the registered template, not hold an equal copy.
    EXPECT_EQ(boss->effect, world.FindTemplate("Guard"));
}

// Listing a component on an instance merges it into the template's component of the same type
// instead of adding another. Captain names hp and enabled, so those change and the label stays
// "guard".
TEST_F(SceneFiles, AnInstancesComponentOfATypeItsTemplateCarriesChangesOnlyTheFieldsItNames) {
    world.AddTemplate("Guard", engine::Template::FromJson("Guard", Json::parse(R"js(
      {"name": "Guard", "components": [{"type": "Health", "hp": 30, "label": "guard"},
                                       {"type": "Needy", "target": "/Guard/Post"}],
       "children": [{"name": "Post"}]})js"), "Guard.json"));
    Build(R"js([{"template": "Guard", "name": "Captain", "components": [
                  {"type": "Health", "hp": 80, "enabled": false},
                  {"type": "Needy"}]},
                {"name": "Plain", "components": [{"type": "Health"}, {"type": "Health", "hp": 5}]}])js");
    GameObject& captain = *world.FindIncludingInactive("Captain");
    ASSERT_EQ(captain.GetComponents<Health>().size(), 1u);
    const Health& health = *captain.GetComponent<Health>();
    EXPECT_EQ(health.hp, 80);
    EXPECT_EQ(health.label, "guard");
    EXPECT_FALSE(health.enabled());
    // A required reference the template set needs no repeating.
    ASSERT_EQ(captain.GetComponents<Needy>().size(), 1u);
    // The template wrote "/Guard/Post", yet this instance is called Captain. The first step of a
    // template's path stands for the root of the copy, whatever name that copy takes.
    EXPECT_EQ(captain.GetComponent<Needy>()->target.get(), world.FindIncludingInactive("Captain/Post"));
    // On an object of its own, a second component of a type is a second component.
    EXPECT_EQ(world.Find("Plain")->GetComponents<Health>().size(), 2u);
}

// A child's "parent" is a path below the instance, so a scene can hang objects on parts that exist
// only inside the template. The child's position is then local to that part.
TEST_F(SceneFiles, ChildrenHangBelowADescendantTheTemplateBuilt) {
    world.AddTemplate("Figure", engine::Template::FromJson("Figure", Json::parse(R"js(
      {"name": "Figure", "children": [{"name": "Arm", "position": [1, 0, 0], "children": [{"name": "Hand", "position": [0, -1, 0]}]}]})js"),
                                                           "Figure.json"));
    // The buddy path runs through the template's Arm and Hand to the zone itself, so it resolves
    // only if the zone already hangs in its final place.
    Build(R"js([{"template": "Figure", "name": "Guard", "children": [
                  {"name": "Zone", "parent": "Arm/Hand", "position": [0, 0, 2],
                   "components": [{"type": "Health", "buddy": "/Guard/Arm/Hand/Zone"}]}]}])js");
    GameObject* zone = world.Find("Guard/Arm/Hand/Zone");
    ASSERT_NE(zone, nullptr);
    // The local positions add up along the chain: (1, 0, 0) + (0, -1, 0) + (0, 0, 2) = (1, -1, 2).
    EXPECT_EQ(zone->transform().position(), engine::Vec3(1, -1, 2));
    EXPECT_EQ(zone->GetComponent<Health>()->buddy.get(), zone->GetComponent<Health>());
    // The hand moves, the zone goes with it.
    world.Find("Guard/Arm")->transform().SetLocalPosition({3, 0, 0});
    // Moving the arm from x = 1 to x = 3 shifts the zone by 2 and leaves its y and z alone.
    EXPECT_EQ(zone->transform().position(), engine::Vec3(3, -1, 2));
}

TEST_F(SceneFiles, CheckingASceneBuildsItsTemplateInstancesWithTheWorldsTemplates) {
    // A template naming another template: its instance in a scene must check clean.
    world.AddTemplate("Corpse", engine::Template::FromJson("Corpse", Json::parse(R"js({"name": "Corpse"})js"), "Corpse.json"));
    world.AddTemplate("Guard", engine::Template::FromJson("Guard", Json::parse(R"js(
      {"name": "Guard", "components": [{"type": "Health", "effect": "Corpse"}]})js"), "Guard.json"));
    // Check must see the world's own templates: Guard comes from there, and Guard's effect needs
    // Corpse as well. An empty string means no fault was found.
    EXPECT_EQ(SceneLoader::Check(world, Json::parse(R"js({"objects": [{"template": "Guard", "name": "G"}]})js"), "scene.json"), "");
}

// Pins the exact wording of messages, which run from file to object path to component and field,
// then what was expected and what was found. Changing a message in the loader means changing its
// row here.
TEST_F(SceneFiles, BadDataGetsAnErrorNamingFileObjectAndField) {
    struct Case {
        const char* scene;
        const char* error;
    };
    // Each scene has a single fault, so the expected text does not depend on which of several
    // faults is reported first. Items in lists are counted from 0, so in [40, 180] the faulty zoom
    // is [1]; roots in the duplicate message are counted from 1.
    const Case cases[] = {
        {R"js({"objects": [{"name": "L", "children": [{"name": "T", "components": [{"type": "Health", "hp": "x"}]}]}]})js",
         "scene.json: /L/T: Health.hp: expected integer, got \"x\""},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "hp": 2.5}]}]})js",
         "scene.json: /T: Health.hp: expected integer, got 2.5"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "hpp": 1}]}]})js",
         "scene.json: /T: Health: unknown field \"hpp\""},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Wealth"}]}]})js",
         "scene.json: /T: unknown component type \"Wealth\""},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "deadBody": "/Nowhere"}]}]})js",
         "scene.json: /T: Health.deadBody: no object at \"/Nowhere\""},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "buddy": "/T/Child"}], "children": [{"name": "Child"}]}]})js",
         "scene.json: /T: Health.buddy: object \"/T/Child\" has no Health"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "table": [1, "two"]}]}]})js",
         "scene.json: /T: Health.table: [1]: expected integer, got \"two\""},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "offset": [1, 2]}]}]})js",
         "scene.json: /T: Health.offset: expected [x, y, z], got an array of 2"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "effect": "Nope"}]}]})js",
         "scene.json: /T: Health.effect: no template named \"Nope\""},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Needy"}]}]})js",
         "scene.json: /T: Needy.target: required, but missing"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Needy", "target": null}]}]})js",
         "scene.json: /T: Needy.target: required, got null"},
        {R"js({"objects": [{"name": "T", "layer": 40}]})js", "scene.json: /T: layer: expected 0..31, got 40"},
        {R"js({"objects": [{"name": "T", "colour": [1, 0, 0]}]})js", "scene.json: /T: unknown key \"colour\""},
        {R"js({"objects": [{"components": []}]})js", "scene.json: /: an object without a \"name\""},
        {R"js({"objects": [{"name": "T", "template": "Missing"}]})js", "scene.json: /T: no template named \"Missing\""},
        {R"js({"object": []})js", "scene.json: unknown key \"object\""},
        {R"js({"objects": [{"name": "T", "children": [{"name": "Zone", "parent": "Arm/Hand"}]}]})js",
         "scene.json: /T: children: parent: no object \"Arm/Hand\" below \"T\""},
        {R"js({"objects": [{"name": "T", "children": [{"name": "Zone", "parent": 3}]}]})js",
         "scene.json: /T: children: parent: expected a path below \"T\", got 3"},
        {R"js({"objects": [{"name": "T", "parent": "Arm"}]})js",
         "scene.json: /T: parent: only children can hang below another object"},
        // Numbers that do not fit the field are errors, never wrapped or undefined values.
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "hp": 2147483648}]}]})js",
         "scene.json: /T: Health.hp: expected integer -2147483648..2147483647, got 2147483648"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "hp": 1e18}]}]})js",
         "scene.json: /T: Health.hp: expected integer -2147483648..2147483647, got 1e+18"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "alpha": -1}]}]})js",
         "scene.json: /T: Health.alpha: expected integer 0..255, got -1"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "armour": 1e300}]}]})js",
         "scene.json: /T: Health.armour: expected number within a float's range (about 3.4e38), got 1e+300"},
        {R"js({"objects": [{"name": "T", "position": [0, -1e39, 0]}]})js",
         "scene.json: /T: position: expected [x, y, z] within a float's range (about 3.4e38), got -1e+39"},
        // Declared ranges.
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "reach": 0}]}]})js",
         "scene.json: /T: Health.reach: expected more than 0, got 0"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "zooms": [40, 180]}]}]})js",
         "scene.json: /T: Health.zooms: [1]: expected more than 0 and less than 180, got 180"},
        {R"js({"objects": [{"name": "T", "components": [{"type": "Health", "zooms": []}]}]})js",
         "scene.json: /T: Health.zooms: expected at least 1 item, got 0"},
        // References find roots by name, so a root name is used once.
        {R"js({"objects": [{"name": "Level"}, {"name": "Other"}, {"name": "Level"}]})js",
         "scene.json: /Level: a second root named \"Level\" (the first is object 1 of scene.json); references find roots by name"},
    };
    for (const Case& c : cases) {
        // The cases share one world, which works because Check leaves nothing behind in it; the
        // two checks after the loop confirm that. The scene text is added to a failure to show
        // which row it was.
        EXPECT_EQ(SceneLoader::Check(world, Json::parse(c.scene), "scene.json"), c.error) << c.scene;
    }
    EXPECT_EQ(Health::created, 0) << "checking runs no game code";
    EXPECT_TRUE(world.roots().empty()) << "checking builds nothing in the real world";
}

// A value of any size is cut in messages, which stay a line long.
TEST_F(SceneFiles, LongValuesAreCutInMessages) {
    const std::string huge(1 << 20, 'x');
    // The long text serves as the object's name and as an unknown key, so it can reach the message
    // by either way.
    const Json scene = {{"objects", {{{"name", huge}, {"components", {{{"type", "Health"}, {"label", 5}, {huge, 1}}}}}}}};
    const std::string error = SceneLoader::Check(world, scene, "scene.json");
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    // 1 << 20 is 1048576: the message gives the full size of a value it has cut.
    EXPECT_NE(error.find("(1048576 bytes)"), std::string::npos) << error.substr(0, 400);
    // Here the long text is the wrong value itself, under a short object name.
    const Json value = {{"objects", {{{"name", "T"}, {"components", {{{"type", "Health"}, {"hp", huge}}}}}}}};
    EXPECT_LT(SceneLoader::Check(world, value, "scene.json").size(), 300u);
}

// A template holding an instance of itself, directly or through others, is refused naming the
// templates, instead of building copies until the stack runs out.
TEST_F(SceneFiles, TemplateCyclesAreErrorsNamingTheTemplates) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("cycles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before LoadTemplates reads it.
    std::ofstream(dir / "Loop.json") << R"js({"name": "Loop", "children": [{"template": "Loop"}]})js";
    std::ofstream(dir / "A.json") << R"js({"name": "A", "children": [{"name": "Arm", "children": [{"template": "B"}]}]})js";
    std::ofstream(dir / "B.json") << R"js({"name": "B", "children": [{"template": "A"}]})js";
    // Two instances of Leaf side by side are repetition, not a cycle, and must be accepted.
    // Leaf.json also sorts after Fine.json, so a template may name one whose file comes later.
    std::ofstream(dir / "Fine.json") << R"js({"name": "Fine", "children": [{"template": "Leaf"}, {"template": "Leaf", "name": "Leaf2"}]})js";
    std::ofstream(dir / "Leaf.json") << R"js({"name": "Leaf"})js";
    const std::vector<std::string> errors = SceneLoader::LoadTemplates(world, dir);
    // Removed before the checks, since a failing ASSERT leaves the test at once and would skip a
    // later clean-up. The loaded templates no longer need their files.
    std::filesystem::remove_all(dir);

    // Stops here if the count is wrong, because the lines below index the list. The errors come in
    // the order of the file names: A, B, Loop.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("A.json: template B contains itself: B -> A -> B"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("B.json"), std::string::npos) << errors[1];  // A is gone by then: no template named "A"
    EXPECT_NE(errors[2].find("Loop.json: template Loop contains itself: Loop -> Loop"), std::string::npos) << errors[2];
    EXPECT_TRUE(world.FindTemplate("Fine"));
    EXPECT_FALSE(world.FindTemplate("Loop"));
}

// Covers text that is cut off in the middle and a file that does not exist. Both come back as
// returned messages naming the file, not as exceptions, and the broken scene must not be
// registered.
TEST_F(SceneFiles, UnreadableFilesAreReportedWithTheirName) {
    auto dir = std::filesystem::temp_directory_path() / ("scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Broken.json") << "{\"objects\": [";
    EXPECT_NE(SceneLoader::RegisterSceneFile(world, dir / "Broken.json").find("Broken.json: not valid JSON"), std::string::npos);
    EXPECT_NE(SceneLoader::RegisterSceneFile(world, dir / "Missing.json").find("Missing.json: cannot open the file"), std::string::npos);
    EXPECT_FALSE(world.HasScene("Broken"));
    std::filesystem::remove_all(dir);
}

TEST_F(SceneFiles, ScenePartsAreJoinedAndReferToEachOther) {
    auto dir = std::filesystem::temp_directory_path() / ("parts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The part is named relative to the scene file's own directory. UI refers to Player, which
    // only the part defines, so references are resolved after the parts are joined.
    std::ofstream(dir / "Play.json") << R"js({"buildIndex": 5, "parts": ["Play.rig.json"],
        "objects": [{"name": "UI", "components": [{"type": "Health", "deadBody": "/Player"}]}]})js";
    std::ofstream(dir / "Play.rig.json") << R"js({"objects": [{"name": "Player"}]})js";
    ASSERT_EQ(SceneLoader::RegisterSceneFile(world, dir / "Play.json"), "");
    world.LoadScene(5);
    // LoadScene only asks for the change; this tick carries it out, so the objects can be found
    // only after it.
    world.Tick(0.02);
    EXPECT_EQ(world.activeScene(), "Play");
    EXPECT_EQ(world.Find("UI")->GetComponent<Health>()->deadBody.get(), world.Find("Player"));
    // A part must be a plain file name. The error concerns the "../" in the name, not a file that
    // cannot be found.
    std::ofstream(dir / "Escape.json") << R"js({"parts": ["../Play.rig.json"], "objects": []})js";
    EXPECT_NE(SceneLoader::RegisterSceneFile(world, dir / "Escape.json").find("must be a file name inside"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// An error in a part file names the part file, whether found while building its objects or
// while resolving their references; a scene's own errors still name the scene.
TEST_F(SceneFiles, ErrorsInAPartNameThePartFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("part-errors-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string scene = (dir / "Play.json").string(), rig = (dir / "Play.rig.json").string();
    // The expected error is a std::string, unlike the other two members, because it is put
    // together at run time from the temporary paths.
    const struct {
        const char* sceneObjects;
        const char* partObjects;
        std::string error;
    } cases[] = {
        {R"js([{"name": "UI"}])js", R"js([{"name": "Player", "components": [{"type": "Health", "hp": "x"}]}])js",
         rig + ": /Player: Health.hp: expected integer, got \"x\""},
        {R"js([{"name": "UI"}])js", R"js([{"name": "Player", "components": [{"type": "Health", "deadBody": "/Gone"}]}])js",
         rig + ": /Player: Health.deadBody: no object at \"/Gone\""},
        {R"js([{"name": "UI", "components": [{"type": "Health", "deadBody": "/Gone"}]}])js", R"js([{"name": "Player"}])js",
         scene + ": /UI: Health.deadBody: no object at \"/Gone\""},
        {R"js([{"name": "Player"}])js", R"js([{"name": "Player"}])js",
         rig + ": /Player: a second root named \"Player\" (the first is object 1 of " + scene + "); references find roots by name"},
    };
    for (const auto& c : cases) {
        // Opening the stream empties the file, so each pass replaces the scene and part of the
        // pass before. The last case puts the same root in both files: the scene's objects count
        // first, so the part's Player is the second one and gets the blame.
        std::ofstream(dir / "Play.json") << R"js({"parts": ["Play.rig.json"], "objects": )js" << c.sceneObjects << "}";
        std::ofstream(dir / "Play.rig.json") << R"js({"objects": )js" << c.partObjects << "}";
        EXPECT_EQ(SceneLoader::RegisterSceneFile(world, dir / "Play.json"), c.error);
    }
    std::filesystem::remove_all(dir);
}

// The first scene to register an index keeps it. Menu therefore has to be registered before Play,
// whose claim to 0 is then refused with a message naming the holder.
TEST_F(SceneFiles, EachBuildIndexBelongsToOneScene) {
    const auto dir = std::filesystem::temp_directory_path() / ("build-index-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Menu.json") << R"js({"buildIndex": 0, "objects": []})js";
    std::ofstream(dir / "Play.json") << R"js({"buildIndex": 0, "objects": []})js";
    // 4294967296 is 2 to the power 32, which cut to 32 bits would become 0 and look like a valid
    // index. It must be reported as out of range instead.
    std::ofstream(dir / "Huge.json") << R"js({"buildIndex": 4294967296, "objects": []})js";
    EXPECT_EQ(SceneLoader::RegisterSceneFile(world, dir / "Menu.json"), "");
    EXPECT_EQ(SceneLoader::RegisterSceneFile(world, dir / "Menu.json"), "") << "registering a scene again keeps its index";
    EXPECT_EQ(SceneLoader::RegisterSceneFile(world, dir / "Play.json"),
              (dir / "Play.json").string() + ": buildIndex: 0 is already the build index of scene \"Menu\"");
    EXPECT_EQ(SceneLoader::RegisterSceneFile(world, dir / "Huge.json"),
              (dir / "Huge.json").string() + ": buildIndex: expected integer -2147483648..2147483647, got 4294967296");
    // A scene whose index is refused is not registered under its name either.
    EXPECT_FALSE(world.HasScene("Play"));
    std::filesystem::remove_all(dir);
}

// Uses no fixture, so it registers Health and creates its world itself.
TEST(Scenes, ChangingSceneRemovesEveryObjectAndKeepsStatics) {
    engine::ComponentRegistry::Global().Add<Health>("Health");
    World world;
    // Static so that the lambda below can count in it without capturing anything.
    static int menuBuilt = 0;
    world.RegisterScene("MainMenu", 0, [](World& w) {
        ++menuBuilt;
        w.CreateObject("Menu").AddComponent<Health>();
    });
    world.RegisterScene("Game_Play", 5, [](World& w) { w.CreateObject("Player").AddComponent<Health>(); });
    // Builds the scene during the call, so the menu can be looked up on the next line without a
    // tick.
    world.LoadSceneNow("MainMenu");
    // A Ref turns false once its object is destroyed, which a raw pointer could not tell; the
    // checks before and after the tick rely on that.
    Ref<GameObject> menu(world.Find("Menu"));
    ASSERT_TRUE(menu);
    // Set after the menu's Health has woken, so the count expected later is 42 plus one for the
    // new scene's player.
    Health::created = 42;  // a static of the game
    world.LoadScene(5);
    EXPECT_TRUE(menu) << "the change waits for the next frame";
    world.Tick(0.02);
    EXPECT_FALSE(menu);
    EXPECT_EQ(world.activeScene(), "Game_Play");
    EXPECT_EQ(world.activeSceneBuildIndex(), 5);
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(Health::created, 43) << "statics are untouched; the new scene's behaviour woke";
    world.LoadScene("Game_Play");  // reloading a scene builds it afresh
    world.Tick(0.02);
    EXPECT_EQ(Health::created, 44);
    // Neither loading the other scene nor reloading it runs the menu's builder again.
    EXPECT_EQ(menuBuilt, 1);
}

// An asynchronous load reports its state through the returned object: progress stays at 0.9 and
// isDone stays false while activation is held back, and the old scene remains active.
TEST(Scenes, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    World world;
    world.RegisterScene("MainMenu", 0, [](World& w) { w.CreateObject("Menu"); });
    world.RegisterScene("Game_Play", 5, [](World& w) { w.CreateObject("Player"); });
    world.LoadSceneNow("MainMenu");
    auto load = world.LoadSceneAsync(5);
    // Has to be set before the first tick, or the load could finish before the hold takes effect.
    load->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) world.Tick(0.02);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(world.activeScene(), "MainMenu");
    load->allowSceneActivation = true;
    // One tick after the release is enough to finish the load, switch the scene and build the
    // player.
    world.Tick(0.02);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(world.activeScene(), "Game_Play");
    EXPECT_NE(world.Find("Player"), nullptr);
}
