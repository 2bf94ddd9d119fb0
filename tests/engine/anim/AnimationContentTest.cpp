// Clips and animator tables as content: scene files, shared animation files, and the errors
// bad data gives (each naming the file, the object, the field and what was expected).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "AnimTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RegisterComponents.h"
#include "engine/core/SceneLoader.h"

namespace engine::animtest {
namespace {

namespace fs = std::filesystem;

// Takes animation clips and animator controllers from JSON into a world and checks both the
// working result and the exact error text. Shared entries are loaded from files by
// LoadAnimationFile or LoadAnimationFolder and must be in the world before a scene refers to them
// by name; scenes may also describe clips and controllers in place. The fixture gives each test a
// fresh world and a temporary folder, Write puts files there, and Check runs one component through
// the scene checker. Good content is then played by ticking frames, while bad content is compared
// with its full message.
constexpr const char* kRifleFile = R"({
  "clips": [
    {"name": "Rifle_Idle", "length": 2, "wrapMode": "loop",
     "curves": [{"path": "Bolt", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 1]}]}]}],
  "controllers": [
    {"name": "Guard_Dog",
     "parameters": [{"name": "Attack", "type": "trigger"}],
     "states": [{"name": "Idle", "clip": "Rifle_Idle"}, {"name": "Bite", "clip": "Rifle_Idle"}],
     "transitions": [{"from": "Idle", "to": "Bite", "conditions": [{"parameter": "Attack", "mode": "trigger"}]}]}]})";

// googletest builds a new fixture object for each test, so clips loaded into the world by one test
// do not clash by name with those of the next. The component registry is global and does outlive a
// test.
class AnimationContent : public testing::Test {
protected:
    void SetUp() override {
        // Runs before each test on the same global registry, so RegisterComponents has to accept
        // being called again.
        anim::RegisterComponents(engine::ComponentRegistry::Global());
        fs::create_directories(folder);
    }
    // Also runs after a failed ASSERT, so the files of one test do not remain for the next, which
    // uses the same folder path.
    void TearDown() override { fs::remove_all(folder); }

    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned for loading. Writing to a name already used replaces the
    // old text.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    // A scene holding one object with one component, checked as the loader checks scene files.
    std::string Check(const std::string& component) {
        // The component is pasted in as text, so it must be a complete JSON object. The object's
        // name gives the "/Rifle" in the expected errors, and the child "Bolt" is the part that
        // the curves' paths name. An empty result means the scene passed.
        const Json scene = Json::parse(R"({"objects": [{"name": "Rifle", "children": [{"name": "Bolt"}], "components": [)" +
                                       component + "]}]}");
        return SceneLoader::Check(world, scene, "scene.json");
    }

    test_support::InstalledWorld world;
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path folder = fs::temp_directory_path() / ("anim_content_" + std::to_string(::getpid()));
};

TEST_F(AnimationContent, SceneBuildsAnAnimationWithSharedAndInPlaceClips) {
    // The scene below names "Rifle_Idle" without describing it, so a failed load must stop the
    // test here.
    ASSERT_EQ(anim::LoadAnimationFile(world, Write("Rifle.json", kRifleFile)), "");
    auto roots = SceneLoader::Build(world, Json::parse(R"([{"name": "Rifle", "children": [{"name": "Bolt"}],
      "components": [{"type": "Animation", "defaultClip": "Rifle_Idle", "clips": ["Rifle_Idle",
        {"name": "Shoot", "length": 0.3, "curves": [{"path": "Bolt", "rotation": [{"time": 0, "value": [0, 0, 0]}]}],
         "events": [{"time": 0.1, "message": "Kick", "argument": 1.5}]}]}]}])"));
    auto* animation = roots[0]->GetComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    // Compares pointers: a clip given by name must be the object held by the world's assets, not
    // an equal copy.
    EXPECT_EQ(animation->clips[0], world.assets().Find<AnimationClip>("Rifle_Idle")) << "the shared clip itself";
    ASSERT_NE((*animation)["Shoot"], nullptr);
    EXPECT_EQ((*animation)["Shoot"]->clip().events[0].argument.value, MessageArg(1.5f));

    RunFrames(world, 60);
    EXPECT_TRUE(animation->IsPlaying("Rifle_Idle")) << "played automatically";
    // 60 frames make one second. The clip moves Bolt's z from 0 to 1 over two seconds, so halfway
    // through it stands at 0.5; the tolerance covers the summed frame times.
    EXPECT_NEAR(roots[0]->transform().Find("Bolt")->localPosition().z, 0.5f, 1e-5);
}

TEST_F(AnimationContent, SceneBuildsAnimatorsWithSharedAndInPlaceControllers) {
    ASSERT_EQ(anim::LoadAnimationFile(world, Write("Rifle.json", kRifleFile)), "");
    auto roots = SceneLoader::Build(world, Json::parse(R"([
      {"name": "Dog", "components": [{"type": "Animator", "controller": "Guard_Dog"}]},
      {"name": "Plank", "components": [{"type": "Animator", "enabled": false,
        "clips": [{"name": "Down", "length": 1}],
        "controller": {"states": [{"name": "Up", "clip": "Rifle_Idle"}, {"name": "Down", "clip": "Down"}],
                       "defaultState": "Down"}}]}])"));
    auto* dog = roots[0]->GetComponent<Animator>();
    // Its two states take clips from different places: "Up" uses the shared "Rifle_Idle", while
    // "Down" uses the clip listed in the component itself.
    auto* plank = roots[1]->GetComponent<Animator>();
    ASSERT_TRUE(dog && plank);
    EXPECT_EQ(dog->controller, world.assets().Find<AnimatorController>("Guard_Dog"));
    // Guard_Dog sets no defaultState, so it starts in "Idle", the first state listed. The trigger
    // is the sole condition of its one transition, and 20 frames, a third of a second, are ample
    // for it to reach "Bite".
    dog->SetTrigger("Attack");
    RunFrames(world, 20);
    EXPECT_EQ(dog->currentState(), "Bite");
    // The same 20 frames ran for this object too, yet a disabled animator has entered no state.
    EXPECT_EQ(plank->currentState(), "") << "disabled in the scene";
    // No frame is ticked before the next check, so enabling must enter the start state at once.
    // That state is "Down", as defaultState says, although "Up" is listed first.
    plank->SetEnabled(true);
    EXPECT_EQ(plank->currentState(), "Down");
}

// One refused component: a label printed on failure, the component's JSON, and the whole message
// expected, from the scene name to the value found.
struct ErrorCase {
    const char* what;
    const char* component;
    const char* error;
};

// Adds a parameter to the fixture, so each ErrorCase runs as a separate test with its own world
// and one failing case does not hide the others.
class BadContent : public AnimationContent, public testing::WithParamInterface<ErrorCase> {};

// The message is compared in full, not searched for a fragment, so a wrong index or a missing step
// in the path to the field fails as well.
TEST_P(BadContent, IsRefusedWithAnErrorNamingTheField) {
    EXPECT_EQ(Check(GetParam().component), GetParam().error) << GetParam().what;
}

// Macros because the pieces are joined as adjacent string literals, so body must itself be a
// literal. The length is fixed at 1, which is why the cases expect times outside "0 to 1" to be
// refused.
#define CLIP(body) R"({"type": "Animation", "clips": [{"name": "Bolt", "length": 1, )" body "}]}"
// Declares one bool parameter, "Run", for conditions to refer to; "greater" is refused on it
// because of that type.
#define TABLE(body) R"({"type": "Animator", "controller": {"parameters": [{"name": "Run", "type": "bool"}], )" body "}}"
constexpr const char* kState = R"("states": [{"name": "Idle", "clip": "Idle"}])";

// Two kinds of error show in the paths. A value that cannot be read is located by index alone, as
// in "[0]: wrapMode"; a clip that reads but breaks a rule is also named, as in "[0]: clip "Bolt":
// length". Reading errors come first: the "boolean" case has no states either, but only the type
// word is reported. Transitions are shown with both ends, so a misspelt state can be found without
// counting entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    testing::Values(
        ErrorCase{"wrap mode word", CLIP(R"("wrapMode": "loops")"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: wrapMode: expected one of "once", "loop", "pingPong", "clampForever", got "loops")"},
        ErrorCase{"unknown shared clip", R"({"type": "Animation", "clips": ["Nope"]})",
                  R"(scene.json: /Rifle: Animation.clips: [0]: no animation clip named "Nope")"},
        ErrorCase{"clip neither name nor record", R"({"type": "Animation", "clips": [3]})",
                  R"(scene.json: /Rifle: Animation.clips: [0]: expected animation clip name or description, got 3)"},
        ErrorCase{"missing length", R"({"type": "Animation", "clips": [{"name": "Bolt"}]})",
                  R"(scene.json: /Rifle: Animation.clips: [0]: length: required, but missing)"},
        ErrorCase{"zero length", R"({"type": "Animation", "clips": [{"name": "Bolt", "length": 0}]})",
                  R"(scene.json: /Rifle: Animation.clips: [0]: clip "Bolt": length: must be above 0, got 0)"},
        ErrorCase{"key after the end", CLIP(R"("curves": [{"path": "Bolt", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 1]}]}])"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: clip "Bolt": curves: [0] ("Bolt"): position: [1]: time 2 is outside the clip (0 to 1))"},
        ErrorCase{"keys out of order", CLIP(R"("curves": [{"path": "Bolt", "rotation": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 1]}]}])"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: clip "Bolt": curves: [0] ("Bolt"): rotation: [1]: time 0.2 comes before the previous key's 0.5)"},
        ErrorCase{"curve without keys", CLIP(R"("curves": [{"path": "Bolt"}])"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: clip "Bolt": curves: [0] ("Bolt"): has no position or rotation keys)"},
        ErrorCase{"two curves for one part", CLIP(R"("curves": [{"path": "Bolt", "position": [{"time": 0, "value": [0, 0, 0]}]}, {"path": "Bolt", "rotation": [{"time": 0, "value": [0, 0, 0]}]}])"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: clip "Bolt": curves: [1] ("Bolt"): the path has a curve already, [0])"},
        ErrorCase{"key field misspelt", CLIP(R"("curves": [{"path": "Bolt", "position": [{"t": 0, "value": [0, 0, 0]}]}])"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: curves: [0]: position: [0]: unknown field "t")"},
        ErrorCase{"key value not a vector", CLIP(R"("curves": [{"path": "Bolt", "position": [{"time": 0, "value": 1}]}])"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: curves: [0]: position: [0]: value: expected [x, y, z], got 1)"},
        ErrorCase{"event after the end", CLIP(R"("events": [{"time": 1.5, "message": "Kick"}])"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: clip "Bolt": events: [0]: time 1.5 is outside the clip (0 to 1))"},
        ErrorCase{"event argument", CLIP(R"("events": [{"time": 0.5, "message": "Kick", "argument": [1]}])"),
                  R"(scene.json: /Rifle: Animation.clips: [0]: events: [0]: argument: expected number, string or null, got an array of 1)"},
        ErrorCase{"no controller", R"({"type": "Animator"})", R"(scene.json: /Rifle: Animator.controller: required, but missing)"},
        ErrorCase{"unknown shared controller", R"({"type": "Animator", "controller": "Cat"})",
                  R"(scene.json: /Rifle: Animator.controller: no animator controller named "Cat")"},
        ErrorCase{"no states", TABLE(R"("states": [])"),
                  R"(scene.json: /Rifle: Animator.controller: states: none; an animator needs at least one)"},
        ErrorCase{"parameter type word", R"({"type": "Animator", "controller": {"parameters": [{"name": "Run", "type": "boolean"}]}})",
                  R"(scene.json: /Rifle: Animator.controller: parameters: [0]: type: expected one of "float", "int", "bool", "trigger", got "boolean")"},
        ErrorCase{"two parameters of one name", R"({"type": "Animator", "controller": {"parameters": [{"name": "Run", "type": "bool"}, {"name": "Run", "type": "float"}], "states": [{"name": "Idle", "clip": "Idle"}]}})",
                  R"(scene.json: /Rifle: Animator.controller: parameters: [1]: a parameter named "Run" exists already)"},
        ErrorCase{"int starting value", R"({"type": "Animator", "controller": {"parameters": [{"name": "Gun", "type": "int", "value": 1.5}], "states": [{"name": "Idle", "clip": "Idle"}]}})",
                  R"(scene.json: /Rifle: Animator.controller: parameters: [0]: value: an int parameter starts at a whole number, got 1.5)"},
        ErrorCase{"two states of one name", TABLE(R"("states": [{"name": "Idle", "clip": "Idle"}, {"name": "Idle", "clip": "Run"}])"),
                  R"(scene.json: /Rifle: Animator.controller: states: [1]: a state named "Idle" exists already)"},
        ErrorCase{"unknown default state", TABLE(R"("states": [{"name": "Idle", "clip": "Idle"}], "defaultState": "Idel")"),
                  R"(scene.json: /Rifle: Animator.controller: defaultState: no state named "Idel")"},
        ErrorCase{"transition to an unknown state", TABLE(R"("states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "Idle", "to": "Rn", "hasExitTime": true}])"),
                  R"(scene.json: /Rifle: Animator.controller: transitions: [0] ("Idle" -> "Rn"): to: no state named "Rn")"},
        ErrorCase{"transition from an unknown state", TABLE(R"("states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "Walk", "to": "Idle", "hasExitTime": true}])"),
                  R"(scene.json: /Rifle: Animator.controller: transitions: [0] ("Walk" -> "Idle"): from: no state named "Walk")"},
        ErrorCase{"transition that would fire every frame", TABLE(R"("states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "*", "to": "Idle"}])"),
                  R"(scene.json: /Rifle: Animator.controller: transitions: [0] ("*" -> "Idle"): has neither conditions nor an exit time)"},
        ErrorCase{"condition on an unknown parameter", TABLE(R"("states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "Runn", "mode": "true"}]}])"),
                  R"(scene.json: /Rifle: Animator.controller: transitions: [0] ("*" -> "Idle"): conditions: [0]: parameter: no parameter named "Runn")"},
        ErrorCase{"condition mode for another type", TABLE(R"("states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "greater"}]}])"),
                  R"(scene.json: /Rifle: Animator.controller: transitions: [0] ("*" -> "Idle"): conditions: [0]: mode: "greater" does not apply to the bool parameter "Run")"},
        ErrorCase{"negative fade", TABLE(R"("states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "*", "to": "Idle", "hasExitTime": true, "duration": -1}])"),
                  R"(scene.json: /Rifle: Animator.controller: transitions: [0] ("*" -> "Idle"): duration: must not be negative, got -1)"}));

#undef CLIP
#undef TABLE

TEST_F(AnimationContent, SoundComponentsPassTheCheck) {
    EXPECT_EQ(Check(R"({"type": "Animation", "clips": [{"name": "Bolt", "length": 1, "wrapMode": "pingPong"}]})"), "");
    // The state's clip "Idle" is not described by the component or loaded by this test, and the
    // check still passes: a state's clip name is not looked up at this stage.
    EXPECT_EQ(Check(std::string(R"({"type": "Animator", "controller": {)") + kState + "}}"), "");
}

TEST_F(AnimationContent, AnimationFileErrorsNameTheFileAndEntryAndAddNothing) {
    struct Case {
        const char* text;
        // Only the part after the file's path, which is added in the loop because the temporary
        // folder differs between processes.
        const char* error;
    };
    const Case cases[] = {
        {R"({"clips": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]})",
         R"(: clips: [1]: an animation clip named "A" exists already)"},
        {R"({"clips": [{"name": "A", "length": 1}, {"name": "B", "length": -1}]})",
         R"(: clips: [1]: clip "B": length: must be above 0, got -1)"},
        {R"({"clips": [{"length": 1}]})", R"(: clips: [0]: name: required, but missing)"},
        {R"({"controllers": [{"states": [{"name": "Idle", "clip": "Idle"}]}]})", R"(: controllers: [0]: name: missing or empty)"},
        {R"({"clips": {"name": "A"}})", R"(: clips: expected array, got an object)"},
        {R"({"clips": ["A"]})", R"(: clips: [0]: expected object, got "A")"},
        {R"({"clip": []})", R"(: unknown key "clip" (expected "clips" or "controllers"))"},
        {R"([])", R"(: expected an object with "clips" and "controllers", got an array of 0)"},
    };
    // The cases share one world, so a clip left behind by one would change the next. If the first
    // case kept its valid "A", the second would report a duplicate at [0] instead of the bad
    // length at [1].
    for (const Case& c : cases) {
        const fs::path file = Write("Bad.json", c.text);
        EXPECT_EQ(anim::LoadAnimationFile(world, file), file.string() + c.error) << c.text;
        // In the first two cases the first clip "A" is valid by itself, so finding nothing shows
        // that a file is added as a whole or not at all.
        EXPECT_EQ(world.assets().Find<AnimationClip>("A"), nullptr) << "a bad file adds nothing: " << c.text;
    }
    const fs::path broken = Write("Broken.json", "{\"clips\": [");
    // rfind with position 0 matches only at the start, so this tests a prefix. The parser's own
    // details after it are left open.
    EXPECT_EQ(anim::LoadAnimationFile(world, broken).rfind(broken.string() + ": not valid JSON", 0), 0u);
}

TEST_F(AnimationContent, FolderLoadsEveryFileAndReportsTheBadOnes) {
    // The order of loading matters: B_Again.json repeats a name from A_Rifle.json and is expected
    // to be the one refused, so the folder must be read in name order.
    Write("A_Rifle.json", kRifleFile);
    Write("B_Again.json", R"({"clips": [{"name": "Rifle_Idle", "length": 1}]})");
    Write("C_Dog.json", R"({"clips": [{"name": "Dog_Run", "length": 1, "wrapMode": "loop"}]})");
    // Must be passed over by its extension; reading it would add a second error to the one
    // expected.
    Write("notes.txt", "not content");
    const std::vector<std::string> errors = anim::LoadAnimationFolder(world, folder);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (folder / "B_Again.json").string() + R"(: clips: [0]: an animation clip named "Rifle_Idle" exists already)");
    // The lengths tell the two clips apart: 2 in A_Rifle.json, 1 in the refused B_Again.json.
    EXPECT_EQ(world.assets().Find<AnimationClip>("Rifle_Idle")->length, 2) << "the first file's clip stays";
    // C_Dog.json comes after the refused file, so a bad file must not end the loading of the
    // folder.
    EXPECT_NE(world.assets().Find<AnimationClip>("Dog_Run"), nullptr);
    EXPECT_NE(world.assets().Find<AnimatorController>("Guard_Dog"), nullptr);
    // A folder that does not exist gives no errors and counts as having nothing to load.
    EXPECT_TRUE(anim::LoadAnimationFolder(world, folder / "missing").empty());
}

// Goes from clip to JSON, through text, to a second clip and back to JSON. The three events carry
// a number, a string and no argument, the forms an argument may take.
TEST_F(AnimationContent, ClipsWrittenOutReadBackTheSame) {
    auto clip = Clip(R"({"name": "Bolt", "length": 0.6, "wrapMode": "clampForever",
      "curves": [{"path": "Rifle/Bolt", "smooth": true, "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.6, "value": [0, 0, -0.1]}]}],
      "events": [{"time": 0.3, "message": "A", "argument": 2}, {"time": 0.4, "message": "B", "argument": "x"}, {"time": 0.5, "message": "C"}]})");
    const Json written = FieldCodec<std::shared_ptr<const AnimationClip>>::Write(clip);
    auto again = Read<std::shared_ptr<const AnimationClip>>(written.dump().c_str());
    ASSERT_TRUE(again);
    // Comparing the two JSON values would miss a field that Write leaves out both times, so the
    // checks below also look at the second clip itself.
    EXPECT_EQ(FieldCodec<std::shared_ptr<const AnimationClip>>::Write(again), written);
    EXPECT_EQ(again->wrapMode, WrapMode::ClampForever);
    EXPECT_TRUE(again->curves[0].smooth);
    EXPECT_EQ(again->events[0].argument.value, MessageArg(2));
    // An event written without an argument must come back with the empty MessageArg, not with a
    // zero or an empty string.
    EXPECT_EQ(again->events[2].argument.value, MessageArg());
}

} // namespace
} // namespace engine::animtest
