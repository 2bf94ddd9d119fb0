// Buttons whose clicks are set in scene data: calls of components' operations, with an integer
// argument checked against the component's tables when the scene loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"

namespace {

using engine::Json;

/// A component with one plain operation, one indexing its table and one with a range.
struct Picker : engine::Component {
    std::vector<int> slots;
    // Null until a test sets it after the scene is built; until then operations run without
    // leaving a trace. Not owned, so the vector has to outlive the last click that reaches this
    // component.
    std::vector<std::string>* journal = nullptr;

    void Open() { Note("Open"); }
    void Pick(int slot) { Note("Pick " + std::to_string(slot)); }
    void Mode(int mode) { Note("Mode " + std::to_string(mode)); }
    void Note(std::string line) {
        if (journal) journal->push_back(std::move(line));
    }

    // Slots come from the scene, so the valid arguments of Pick depend on the data: [10, 20, 30]
    // allows 0 to 2.
    static void Fields(engine::FieldSet<Picker>& f) { f("slots", &Picker::slots); }
    // Pick's argument is tied to the size of slots and Mode's to 1..2, both ends included, while
    // Open is bound without a check and so takes no argument. The order here is the order in which
    // the error for an unknown operation lists the known ones: Open, Pick, Mode.
    static void Operations(engine::OperationSet<Picker>& o) {
        o("Open", &Picker::Open)("Pick", &Picker::Pick, engine::IndexInto(&Picker::slots, "slots"))(
            "Mode", &Picker::Mode, engine::InRange<Picker>(1, 2));
    }
};

// Each test calls this first, because the scene names its components by type. The registry is
// global, so the registration repeats when both tests run in one process.
void Register() {
    engine::ui::RegisterComponents(engine::ComponentRegistry::Global());
    engine::ComponentRegistry::Global().Add<Picker>("Picker");
}

/// A scene with a picker of three slots and a button whose onClick is `calls`.
Json SceneWith(const std::string& calls) {
    // The text of `calls` is spliced in unquoted, so it must be a complete JSON value, normally an
    // array. Menu and Plain are the roots the calls aim at; the button is the child found at
    // /Canvas/Go.
    return Json::parse(R"js({"objects": [
        {"name": "Menu", "components": [{"type": "Picker", "slots": [10, 20, 30]}]},
        {"name": "Plain"},
        {"name": "Canvas", "children": [
            {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button", "onClick": )js" + calls + R"js(}]}]}]})js");
}

TEST(ButtonCalls, AClickMakesTheScenesCallsInOrderThenTheCodeListeners) {
    Register();
    test_support::InstalledWorld world;
    // Argument 2 is the last valid index of the three slots. The final call goes to the object
    // itself rather than to a component, with 0 meaning hide.
    engine::SceneLoader::Build(world, SceneWith(R"js([
        {"target": "/Menu", "call": "Picker.Pick", "argument": 2},
        {"target": "/Menu", "call": "Picker.Open"},
        {"target": "/Menu", "call": "Picker.Mode", "argument": 1},
        {"target": "/Plain", "call": "GameObject.SetActive", "argument": 0}])js")["objects"]);
    std::vector<std::string> journal;
    world.Find("Menu")->GetComponent<Picker>()->journal = &journal;
    auto* button = world.Find("Canvas/Go")->GetComponent<engine::Button>();
    button->onClick.AddListener([&journal] { journal.push_back("listener"); });

    button->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"Pick 2", "Open", "Mode 1", "listener"}));
    // SetActive leaves no journal entry, so its effect is read from the object, which is inactive
    // by now and needs the lookup that includes such objects.
    EXPECT_FALSE(world.FindIncludingInactive("Plain")->activeSelf());

    // Written back as read.
    const Json written = engine::FieldCodec<std::vector<engine::BoundCall>>::Write(button->onClickCalls);
    EXPECT_EQ(written[0], Json::parse(R"js({"target": "/Menu", "call": "Picker.Pick", "argument": 2})js"));
    // Open was bound without an argument, and writing one would make the scene fail its next load
    // with "takes no argument".
    EXPECT_FALSE(written[1].contains("argument"));

    // A removed target is skipped; the other calls still run.
    world.DestroyImmediate(*world.Find("Menu"));
    // Drops the four entries of the first click, so that the comparison below sees the second
    // click alone.
    journal.clear();
    button->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"listener"}));
}

TEST(ButtonCalls, BadBindingsAreLoadErrorsNamingTheButtonAndTheFault) {
    Register();
    test_support::InstalledWorld world;
    struct Case {
        const char* calls;
        const char* says;
    };
    // Each entry has one fault, next to a limit where there is one: 3 is one past the last index
    // of three slots, -1 one below the first, and Mode 3 one above its range. 1.5 must be refused,
    // not cut to 1.
    const Case cases[] = {
        {R"([{"target": "/Menu", "call": "Picker.Pick", "argument": 3}])", "argument 3 is not an index of slots, which has 3 entries"},
        {R"([{"target": "/Menu", "call": "Picker.Pick", "argument": -1}])", "argument -1 is not an index of slots"},
        {R"([{"target": "/Menu", "call": "Picker.Mode", "argument": 3}])", "argument 3 is outside 1..2"},
        {R"([{"target": "/Menu", "call": "Picker.Pick"}])", "needs an integer \"argument\""},
        {R"([{"target": "/Menu", "call": "Picker.Open", "argument": 1}])", "takes no argument"},
        {R"([{"target": "/Menu", "call": "Picker.Pick", "argument": 1.5}])", "argument: expected integer"},
        {R"([{"target": "/Menu", "call": "Picker.Close"}])", "Picker has no operation \"Close\" (known: Open, Pick, Mode)"},
        {R"([{"target": "/Plain", "call": "GameObject.SetActive", "argument": 2}])", "argument 2 is neither 0 (hide) nor 1 (show)"},
        {R"([{"target": "/Plain", "call": "GameObject.SetActive"}])", "needs an integer \"argument\""},
        {R"([{"target": "/Plain", "call": "GameObject.Destroy"}])", "GameObject has no operation \"Destroy\" (known: SetActive)"},
        {R"([{"target": "/Menu", "call": "Chooser.Open"}])", "unknown component type \"Chooser\""},
        {R"([{"target": "/Menu", "call": "Open"}])", "expected \"Type.Operation\""},
        {R"([{"target": "/Nowhere", "call": "Picker.Open"}])", "no object at \"/Nowhere\""},
        {R"([{"target": "/Plain", "call": "Picker.Open"}])", "object \"/Plain\" has no Picker"},
        {R"([{"call": "Picker.Open"}])", "without a \"target\""},
        {R"([{"target": "/Menu", "call": "Picker.Open", "when": 1}])", "unknown key \"when\""},
    };
    // Check hands back the problems as text, and both parts are searched for in it: what is wrong,
    // and which object and field hold the binding. The wording around them is left free.
    for (const Case& c : cases) {
        const std::string error = engine::SceneLoader::Check(world, SceneWith(c.calls), "menu.json");
        EXPECT_NE(error.find(c.says), std::string::npos) << c.calls << "\n  gave: " << error;
        EXPECT_NE(error.find("/Canvas/Go: Button.onClick"), std::string::npos) << c.calls << "\n  gave: " << error;
    }
    // The same scene with a valid binding gives an empty text, which shows that the errors above
    // come from the bindings and not from the scene around them. Index 0 is the lower limit.
    EXPECT_EQ(engine::SceneLoader::Check(world, SceneWith(R"([{"target": "/Menu", "call": "Picker.Pick", "argument": 0}])"), "menu.json"), "");
}

} // namespace
