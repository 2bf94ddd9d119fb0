// glTF import: a small binary file made here byte by byte (two bones, one skinned triangle,
// one clip), so every number the importer must produce is known.
#include <gtest/gtest.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/GltfImport.h"
#include "engine/model/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"

using engine::Quat;
using engine::Vec3;
using Json = nlohmann::json;

namespace {

// Checks each axis by itself with EXPECT, so a failure reports every axis that is off and the test
// goes on. The tolerance is per axis, not for the distance between the points.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The binary chunk: appended values, each accessor 4-byte aligned.
struct Bin {
    // Each Add pushes one view and one accessor, so the two lists stay index for index in step
    // with each other. A test may still edit them afterwards, since Glb copies them only when it
    // builds the file.
    std::vector<std::uint8_t> bytes;
    Json views = Json::array();
    Json accessors = Json::array();

    // Returns the accessor's index, which is what the glTF JSON refers to. The count is in
    // elements, not values: nine floats as VEC3 are 3. Nothing here compares count, type or
    // componentType with T and the values, so the caller has to keep them in agreement.
    template <class T>
    int Add(const std::vector<T>& values, int componentType, const char* type, std::size_t count) {
        while (bytes.size() % 4) bytes.push_back(0);
        // Taken after the padding, so the view starts on the aligned byte. The three 16-bit
        // indices end at byte 138, for example, and the matrices after them start at 140.
        const std::size_t offset = bytes.size();
        bytes.resize(offset + values.size() * sizeof(T));
        std::memcpy(bytes.data() + offset, values.data(), values.size() * sizeof(T));
        // The length leaves out the padding, which belongs to no view.
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        accessors.push_back({{"bufferView", views.size() - 1}, {"componentType", componentType}, {"type", type}, {"count", count}});
        return static_cast<int>(accessors.size() - 1);
    }
};

// Component type numbers from the glTF standard. Each must go with the T given to Add: float,
// std::uint8_t and std::uint16_t.
constexpr int kFloat = 5126, kUByte = 5121, kUShort = 5123;

// glTF axes: a triangle in the z = 0 plane facing +Z, two bones along +X then +Y.
struct Fixture {
    // Holds everything but bufferViews, accessors and buffers, which Glb fills in from bin. That
    // lets a test change the JSON or add data after construction.
    Json gltf;
    Bin bin;

    Fixture() {
        const int positions = bin.Add<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, kFloat, "VEC3", 3);
        const int normals = bin.Add<float>({0, 0, 1, 0, 0, 1, 0, 0, 1}, kFloat, "VEC3", 3);
        // Four joint slots per vertex. The numbers index the skin's joint list {1, 2}, not the
        // nodes: joint 0 is node 1 (Root) and joint 1 is node 2 (Tip).
        const int joints = bin.Add<std::uint8_t>({0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, kUByte, "VEC4", 3);
        // Weights pair with the joint slots above. Vertex 1 puts its whole weight in the second
        // slot, which names joint 0, so it hangs on Root just as vertex 0 does. Vertex 2 is shared
        // between Root and Tip, 3 to 1.
        const int weights = bin.Add<float>({1, 0, 0, 0, 0, 1, 0, 0, 3, 1, 0, 0}, kFloat, "VEC4", 3);  // last sums to 4
        // Counter-clockwise seen from +Z, which agrees with the normals before the mirror.
        const int indices = bin.Add<std::uint16_t>({0, 1, 2}, kUShort, "SCALAR", 3);
        // Inverse bind poses: bones at (1, 0, 0) and (1, 1, 0), unrotated.
        const int binds = bin.Add<float>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1,
                                          1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1},
                                         kFloat, "MAT4", 2);
        // Both samplers use these times. They start at 1 rather than 0 so that the importer has to
        // shift the keys for the clip to begin at once.
        const int times = bin.Add<float>({1, 2}, kFloat, "SCALAR", 2);
        // The sine and cosine of 45 degrees, half of the 90-degree turn, as a quaternion needs.
        // glTF stores quaternions as x, y, z, w, so the second key is (0, 0, s, s).
        const float s = std::sqrt(0.5f);
        const int turns = bin.Add<float>({0, 0, 0, 1, 0, 0, s, s}, kFloat, "VEC4", 2);  // 0 to 90 degrees about +Z
        const int moves = bin.Add<float>({1, 0, 0, 2, 0, 0}, kFloat, "VEC3", 2);
        // nlohmann reads a brace list as an object when every entry is a pair starting with a
        // string, and as an array otherwise, so the depth of the braces matters here. Nodes refer
        // to each other by position: Armature's children {3, 1} are Skin and Root, and Root's
        // child 2 is Tip. Reordering the nodes means updating the children, the skin's joints and
        // the channel targets too.
        gltf = {
            {"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {0}}}}},
            {"nodes",
             {{{"name", "Armature"}, {"children", {3, 1}}},
              {{"name", "Root"}, {"translation", {1, 0, 0}}, {"children", {2}}},
              {{"name", "Tip"}, {"translation", {0, 1, 0}}},
              {{"name", "Skin"}, {"mesh", 0}, {"skin", 0}}}},
            {"meshes",
             {{{"name", "Tri"},
               {"primitives",
                {{{"attributes", {{"POSITION", positions}, {"NORMAL", normals}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                  {"indices", indices},
                  {"material", 0}}}}}}},
            {"materials", {{{"name", "Grey"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.2140, 0.2140, 0.2140, 1}}}}}}},
            {"skins", {{{"name", "Rig"}, {"joints", {1, 2}}, {"inverseBindMatrices", binds}}}},
            {"animations",
             {{{"name", "Bend"},
               {"extras", {{"wrapMode", "loop"}, {"events", R"([{"time": 0.5, "message": "Step", "argument": 2}])"}}},
               {"samplers", {{{"input", times}, {"output", turns}}, {{"input", times}, {"output", moves}, {"interpolation", "STEP"}}}},
               {"channels",
                {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                 {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}}},
        };
    }

    // When set, Glb ignores the JSON and the data and returns 12 bytes, as long as a real header
    // but without its magic number.
    bool garbage = false;

    // Builds the binary container: a 12-byte header, then the JSON chunk and the data chunk, each
    // led by its length and its type. It works on copies, so the fixture stays as it was and can
    // be written out again.
    std::vector<std::uint8_t> Glb() {
        if (garbage) return {'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0};
        Json g = gltf;
        g["bufferViews"] = bin.views;
        g["accessors"] = bin.accessors;
        // The unpadded size, which may be less than the chunk's. With three more 16-bit indices
        // added the buffer is 338 bytes while its chunk is 340.
        g["buffers"] = {{{"byteLength", bin.bytes.size()}}};
        // Chunks must end on a 4-byte boundary. The text is filled up with spaces, which JSON
        // allows after its value; zero bytes would not be valid there, so only the binary data
        // gets those.
        std::string text = g.dump();
        while (text.size() % 4) text.push_back(' ');
        std::vector<std::uint8_t> data = bin.bytes;
        while (data.size() % 4) data.push_back(0);
        std::vector<std::uint8_t> out;
        // Writes the lowest byte first, as the format asks, whatever the byte order of the
        // machine: 2 becomes 02 00 00 00.
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        u32(0x46546C67);  // "glTF"
        u32(2);
        // The length of the whole file, header included. It counts the padded sizes, so both
        // padding loops have to run first.
        u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + data.size()));
        u32(static_cast<std::uint32_t>(text.size()));
        u32(0x4E4F534A);  // JSON
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<std::uint32_t>(data.size()));
        u32(0x004E4942);  // BIN
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }

    // An ASSERT cannot be used in a function that returns a value, so a failed import is recorded
    // with its message and null is returned. Callers therefore assert the pointer before using it.
    std::shared_ptr<engine::Model> Import() {
        auto model = engine::model::ImportGlb(Glb(), "Probe", "probe.glb");
        EXPECT_TRUE(model.ok()) << model.error();
        return model.ok() ? model.value() : nullptr;
    }
};

} // namespace

TEST(GltfImport, NodesComeParentsFirstWithXMirrored) {
    auto model = Fixture().Import();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->nodes.size(), 4u);
    const int tip = model->FindNode("Armature/Root/Tip");
    const int root = model->FindNode("Armature/Root");
    // FindNode gives -1 for a path it does not know, and cast to size_t that would index far
    // outside the nodes, so these checks must stop the test.
    ASSERT_GE(tip, 0);
    ASSERT_GE(root, 0);
    EXPECT_LT(root, tip);
    ExpectNear(model->nodes[static_cast<std::size_t>(root)].position, {-1, 0, 0});
    ExpectNear(model->nodes[static_cast<std::size_t>(tip)].position, {0, 1, 0});
    EXPECT_EQ(model->FindNode("Root"), -1);  // paths start at the model's root
}

TEST(GltfImport, TrianglesStayOutwardAfterTheMirrorAndWeightsAddUpToOne) {
    auto model = Fixture().Import();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->meshes.size(), 1u);
    const engine::Mesh& mesh = *model->meshes[0].parts.at(0);
    ASSERT_EQ(mesh.triangleCount(), 1u);
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    // The mirror puts the corners at (0, 0, 0), (-1, 0, 0) and (0, 1, 0). In the file's order
    // their cross product would be (0, 0, -1), against the +Z normal, so the importer has to
    // reverse the winding as well.
    const Vec3 face = glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_GT(glm::dot(face, v[i[0]].normal), 0);
    ASSERT_TRUE(mesh.skinned());
    // The file's weights 3 and 1 divided by their sum of 4.
    EXPECT_FLOAT_EQ(mesh.skin()[2].weights.x, 0.75f);
    EXPECT_FLOAT_EQ(mesh.skin()[2].weights.y, 0.25f);
    EXPECT_NEAR(model->meshes[0].materials.at(0)->color.r, 0.5f, 0.01f);  // linear 0.214 on screen
}

TEST(GltfImport, SkinnedVerticesFollowTheirBones) {
    auto model = Fixture().Import();
    ASSERT_TRUE(model);
    test_support::InstalledWorld world;
    engine::GameObject& probe = model->Instantiate(world);
    // Moves the whole instance, so the checks below also cover the object's own place in the world
    // and not just the bones.
    probe.transform().SetPosition({10, 0, 0});
    auto* skin = probe.transform().Find("Armature/Skin")->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->bones.size(), 2u);
    const engine::Mesh& mesh = *skin->meshes.at(0);
    // In the bind pose every vertex is where it was modelled (moved with the object).
    for (std::size_t k = 0; k < 3; ++k)
        ExpectNear(skin->SkinnedPoint(mesh.vertices()[k].position, mesh.skin()[k]), mesh.vertices()[k].position + Vec3(10, 0, 0));
    // Half a turn of the root bone about Y swings the vertex it holds around the bone.
    probe.transform().Find("Armature/Root")->SetLocalRotation(engine::math::Euler(0, 180, 0));
    // Root sits at (-1, 0, 0) after the mirror and holds vertex 0, at the origin, with full
    // weight. The vertex is 1 to the bone's right; half a turn puts it 1 to the left, at -2, and
    // the object's 10 is added.
    ExpectNear(skin->SkinnedPoint(mesh.vertices()[0].position, mesh.skin()[0]), {10 - 2, 0, 0});
}

TEST(GltfImport, ClipsStartAtTheirFirstKeyWithSettingsFromExtras) {
    auto model = Fixture().Import();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->clips.size(), 1u);
    const engine::AnimationClip& clip = *model->clips[0];
    EXPECT_EQ(clip.name, "Bend");
    // The keys at 1 and 2 seconds become 0 and 1, so the length is 1 and not 2.
    EXPECT_FLOAT_EQ(clip.length, 1);
    EXPECT_EQ(clip.wrapMode, engine::WrapMode::Loop);
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_FLOAT_EQ(clip.events[0].time, 0.5f);
    EXPECT_EQ(clip.events[0].message, "Step");
    const engine::ClipCurve* root = nullptr;
    const engine::ClipCurve* tip = nullptr;
    // Picks which pointer to assign. Every path other than Root's lands in tip, which is why tip's
    // own path is checked afterwards.
    for (const auto& c : clip.curves) (c.path == "Armature/Root" ? root : tip) = &c;
    ASSERT_TRUE(root && tip);
    EXPECT_EQ(tip->path, "Armature/Root/Tip");
    // A step holds the first value until the next key's time.
    ExpectNear(root->SamplePosition(0.99f), {-1, 0, 0});
    // The new value already counts at the key's exact time. The file's x of 2 is mirrored to -2.
    ExpectNear(root->SamplePosition(1.0f), {-2, 0, 0});
    // +90 degrees about glTF's Z turns the other way in the mirror: halfway is -45.
    const Quat half = tip->SampleRotation(0.5f);
    EXPECT_NEAR(engine::math::Angle(half, engine::math::AngleAxis(-45, {0, 0, 1})), 0, 0.5f);
}

TEST(GltfImport, AnImportedClipPlaysOnTheModelsObjects) {
    auto model = Fixture().Import();
    ASSERT_TRUE(model);
    test_support::InstalledWorld world;
    engine::GameObject& probe = model->Instantiate(world);
    auto component = std::make_unique<engine::Animation>();
    component->clips = {model->clips[0]};
    // The component is set up before it is attached, with automatic play off, so that the Play
    // call below is what starts the clip.
    component->playAutomatically = false;
    // Ownership moves to the object and leaves the local pointer empty, so the component is used
    // through the returned reference from here on.
    auto& animation = static_cast<engine::Animation&>(probe.AttachComponent(std::move(component)));
    ASSERT_TRUE(animation.Play("Bend"));
    // 30 ticks are half a second, the middle of the one-second clip. The clip turns 1.5 degrees a
    // frame, so being a single frame out would exceed the 1 degree allowed below.
    for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60.0);
    engine::Transform* tip = probe.transform().Find("Armature/Root/Tip");
    EXPECT_NEAR(engine::math::Angle(tip->localRotation(), engine::math::AngleAxis(-45, {0, 0, 1})), 0, 1.0f);
}

// One way to break the fixture. The label becomes the test's name, and error is a piece of the
// message the importer must give. The spoiler is a plain function pointer, so its lambda cannot
// capture anything.
struct BadFile {
    const char* what;
    void (*spoil)(Fixture&);
    const char* error;
};

class GltfImportErrors : public ::testing::TestWithParam<BadFile> {};

// The fixture is spoiled before Glb runs, so the change ends up in the bytes. ImportGlb is called
// directly because Import would count the expected failure as a test failure. In the accessor
// case, for example, 300 VEC3 floats need 3600 bytes while the whole buffer has 332.
TEST_P(GltfImportErrors, NameTheFileAndWhatIsWrong) {
    Fixture f;
    GetParam().spoil(f);
    auto model = engine::model::ImportGlb(f.Glb(), "Probe", "probe.glb");
    ASSERT_FALSE(model.ok());
    EXPECT_NE(model.error().find("probe.glb: "), std::string::npos) << model.error();
    EXPECT_NE(model.error().find(GetParam().error), std::string::npos) << model.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GltfImportErrors,
    ::testing::Values(
        BadFile{"unknown wrap mode", [](Fixture& f) { f.gltf["animations"][0]["extras"]["wrapMode"] = "sometimes"; },
                "animation \"Bend\": extras: "},
        BadFile{"events that are not JSON", [](Fixture& f) { f.gltf["animations"][0]["extras"]["events"] = "[{time"; },
                "events: not valid JSON"},
        BadFile{"index past the vertices",
                [](Fixture& f) {
                    // Adds a second index accessor and points the primitive at it; the first one
                    // stays in the file, unused. The vertices are 0 to 2, so 7 is out of range.
                    f.gltf["meshes"][0]["primitives"][0]["indices"] = f.bin.Add<std::uint16_t>({0, 1, 7}, kUShort, "SCALAR", 3);
                },
                "index 7 past the 3 vertices"},
        BadFile{"a slash in a node name", [](Fixture& f) { f.gltf["nodes"][2]["name"] = "Ti/p"; }, "may not hold \"/\""},
        BadFile{"an accessor past its buffer", [](Fixture& f) { f.bin.accessors[0]["count"] = 300; }, "reads past the end"},
        BadFile{"points instead of triangles", [](Fixture& f) { f.gltf["meshes"][0]["primitives"][0]["mode"] = 0; },
                "only triangles are read"},
        BadFile{"too many joints",
                [](Fixture& f) {
                    Json joints = Json::array();
                    // One joint over the limit. Repeating node 1 avoids having to make 65 nodes,
                    // and the skin still has only two bind matrices, so the message must come from
                    // the limit itself.
                    for (int j = 0; j < 65; ++j) joints.push_back(1);
                    f.gltf["skins"][0]["joints"] = joints;
                },
                "at most 64"},
        BadFile{"not glTF at all", [](Fixture& f) { f.garbage = true; }, "not a readable glTF file"}),
    [](const ::testing::TestParamInfo<BadFile>& p) {
        // GoogleTest allows only letters, digits and underscores in these names, so "a slash in a
        // node name" becomes a_slash_in_a_node_name. Names must also be unique: two labels that
        // differ only in punctuation would clash.
        std::string name = p.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });
