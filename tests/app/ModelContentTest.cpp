// The committed models against the content that names them: every model loads, the people
// share one skeleton, and every clip an Animation or Animator of a template or scene names
// reaches parts that the object it plays on has.
#include <gtest/gtest.h>

#include <set>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/GameContent.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

// Components are registered before the content is loaded, since templates name their component
// types. Each load error becomes a failure of the running test but doesn't stop it, so one run
// shows every error reported.
struct Loaded {
    test_support::InstalledWorld world;
    Loaded() {
        game::RegisterAllComponents();
        for (const std::string& e : game::LoadGameContent(world, kContent)) ADD_FAILURE() << e;
    }
};

// Only the last extension is cut: "Level.part.json" gives "Level.part". The scene test relies on
// the dot that is left to tell a part from a whole scene.
std::vector<std::string> Stems(const char* folder, const char* extension) {
    std::vector<std::string> names;
    for (const auto& file : engine::FilesIn(kContent / folder, extension)) names.push_back(file.stem().string());
    return names;
}

// As a set, the result doesn't depend on the order of the nodes, so two models compare equal when
// they have the same bones under the same parents, however the nodes are stored.
std::set<std::string> Paths(const engine::Model& model) {
    std::set<std::string> paths;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) paths.insert(model.PathOf(static_cast<int>(i)));
    return paths;
}

// Each curve of `clip` must find its part below `object`.
void ExpectClipFits(const engine::AnimationClip& clip, const engine::GameObject& object, const std::string& where) {
    // An empty path means the object itself and needs no lookup.
    for (const engine::ClipCurve& curve : clip.curves)
        EXPECT_TRUE(curve.path.empty() || object.transform().Find(curve.path))
            << where << ": clip \"" << clip.name << "\" animates \"" << curve.path << "\", which is not there";
}

// Walks the object and everything below it. Clip paths are resolved from the object that holds the
// component, not from the root, so the same clip may fit one object and fail on its parent.
// `where` grows by one name per level and ends up as the full path in the messages.
void ExpectAnimationsFit(const engine::Assets& assets, const engine::GameObject& object, const std::string& where) {
    for (const auto& component : object.components()) {
        if (const auto* animation = dynamic_cast<const engine::Animation*>(component.get()))
            for (const auto& clip : animation->clips) ExpectClipFits(*clip, object, where);
        if (const auto* animator = dynamic_cast<const engine::Animator*>(component.get())) {
            for (const auto& clip : animator->clips) ExpectClipFits(*clip, object, where);
            const auto* animation = object.GetComponent<engine::Animation>();
            for (const auto& state : animator->controller->states) {
                bool found = false;
                for (const auto& clip : animator->clips) found |= clip->name == state.clip;
                if (animation)
                    for (const auto& clip : animation->clips) found |= clip->name == state.clip;
                // The shared clips count only when neither component holds the name. A clip found
                // here hasn't been through the loops above, so its fit is checked now.
                if (auto shared = assets.Find<engine::AnimationClip>(state.clip); !found && shared) {
                    found = true;
                    ExpectClipFits(*shared, object, where);
                }
                EXPECT_TRUE(found) << where << ": state \"" << state.name << "\" plays clip \"" << state.clip
                                   << "\", which neither the Animator, an Animation beside it nor the shared clips hold";
            }
        }
        if (const auto* skin = dynamic_cast<const engine::SkinnedMeshRenderer*>(component.get())) {
            // The assertion guards the dereference on the next line. On failure it leaves only
            // this call: the objects below are skipped, while the caller goes on with the
            // siblings.
            ASSERT_TRUE(skin->skin) << where;
            // Bones and inverse bind poses are paired by index, so the counts must agree.
            EXPECT_EQ(skin->bones.size(), skin->skin->inverseBindPoses.size()) << where;
            for (const auto& bone : skin->bones) EXPECT_TRUE(bone) << where << ": a bone is missing";
        }
    }
    for (const engine::Transform* child : object.transform().children())
        ExpectAnimationsFit(assets, child->gameObject(), where + "/" + child->gameObject().name());
}

// Builds the descriptions unwoken (no game code runs) and checks them.
void CheckBuilt(engine::World& content, const engine::Json& objects, const std::string& source) {
    // The objects go into a world of their own that shares the content's assets, which keeps them
    // out of `content` and drops them on return.
    engine::World scratch;
    scratch.ShareContentOf(content);
    engine::LoadContext context(&content.assets(), [&content](std::string_view name) { return content.FindTemplate(name); });
    std::vector<engine::GameObject*> roots;
    scratch.BeginBuilding();
    for (const engine::Json& d : objects) roots.push_back(&engine::SceneLoader::BuildObject(scratch, d, nullptr, context, ""));
    // The scope is set and the fixups run only after the loop has built every root, so a reference
    // from one root to a later one has something to find.
    context.SetScope(roots);
    context.RunFixups();
    for (const engine::GameObject* root : roots) ExpectAnimationsFit(content.assets(), *root, source + ": /" + root->name());
    scratch.EndBuilding({});
}

} // namespace

// "Person_Clips" sets the standard: its node paths are the skeleton each "Person_" model must
// match exactly, so an extra bone fails as much as a missing one.
TEST(ModelContent, ThePeopleShareTheClipsSkeletonWithinTheirTriangleBudget) {
    Loaded content;
    const auto clips = content.world.assets().Find<engine::Model>("Person_Clips");
    ASSERT_TRUE(clips);
    const std::set<std::string> skeleton = Paths(*clips);
    for (const char* clipName : {"Idle", "Phone", "Walk", "Run", "Crouch", "HandsUp", "Die", "DieHead"})
        EXPECT_TRUE(content.world.assets().Find<engine::AnimationClip>(std::string("Person_Clips/") + clipName)) << clipName;
    int people = 0;
    for (const std::string& name : Stems("models", ".glb")) {
        // Searching backwards from position 0 can match only at the start, so this keeps names
        // that begin with "Person_".
        if (name.rfind("Person_", 0) != 0) continue;
        ++people;
        const auto model = content.world.assets().Find<engine::Model>(name);
        ASSERT_TRUE(model) << name;
        EXPECT_EQ(Paths(*model), skeleton) << name << " has bones of its own";
        std::size_t triangles = 0;
        for (const auto& mesh : model->meshes)
            for (const auto& part : mesh.parts) triangles += part->triangleCount();
        EXPECT_GE(triangles, 700u) << name;
        EXPECT_LE(triangles, 3000u) << name;
        engine::World scratch;
        engine::GameObject& person = model->Instantiate(scratch);
        for (const auto& clip : clips->clips) ExpectClipFits(*clip, person, name);
    }
    // Without this count the loop would pass with no models at all.
    EXPECT_GE(people, 7) << "six dressed people and the clips' mannequin";
}

TEST(ModelContent, EveryClipTheTemplatesAndScenesNameReachesItsParts) {
    Loaded content;
    for (const std::string& name : Stems("templates", ".json")) {
        auto json = engine::SceneLoader::ReadJson(kContent / "templates" / (name + ".json"));
        ASSERT_TRUE(json) << json.error();
        // A template file holds a single object, wrapped here in an array of one so that it takes
        // the same path as a scene's object list.
        CheckBuilt(content.world, engine::Json::array({json.value()}), "templates/" + name);
    }
    for (const std::string& name : Stems("scenes", ".json")) {
        if (name.find('.') != std::string::npos) continue;  // parts come with their scene
        auto scene = engine::SceneLoader::ReadScene(kContent / "scenes" / (name + ".json"));
        ASSERT_TRUE(scene) << scene.error();
        CheckBuilt(content.world, scene.value().at("objects"), "scenes/" + name);
    }
}
