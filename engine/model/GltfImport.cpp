/*
 * Turns a glTF or GLB model into the engine's own Model: textures, materials, a flat node list,
 * meshes, skins and animation clips. tinygltf parses the bytes, then Finish runs an Importer whose
 * steps fill the model in a fixed order, later steps looking things up by index in what earlier
 * ones stored. The node step records where each glTF node landed, and skins and animations
 * translate their node numbers through that table. Geometry, transforms and keys are mirrored in X
 * on the way in. A problem found by the import's own checks is thrown as an ImportError, which
 * Finish turns into a failed Result naming the source.
 */
#include "engine/model/GltfImport.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <fmt/format.h>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/anim/NamedEnum.h"
#include "engine/core/Fields.h"
#include "engine/model/KeyReduction.h"
#include "engine/render/RenderFrame.h"

namespace engine::model {
namespace {

// Thrown inside the import with what went wrong; the entry points add the file.
struct ImportError {
    std::string message;
};

// Does not return, so a check written as "if (bad) Fail(...)" guards the lines after it. The
// exception is not a std::exception; Finish catches it by its own type.
[[noreturn]] void Fail(std::string message) { throw ImportError{std::move(message)}; }

// ---- Axes: glTF is right-handed with +X to the model's left; we mirror X. ------------------

Vec3 Point(double x, double y, double z) { return {static_cast<float>(-x), static_cast<float>(y), static_cast<float>(z)}; }
// Reads three floats starting at v. Positions, normals and translation keys go through here; a
// normal mirrors just like a position, because the mirror is its own inverse transpose.
Vec3 Point(const float* v) { return {-v[0], v[1], v[2]}; }
// A rotation seen in the mirror turns the other way about Y and Z.
Quat Rotation(double x, double y, double z, double w) {
    // The arguments arrive in glTF order x, y, z, w, while the Quat constructor takes w first. A
    // quarter turn about Y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707); a turn about X
    // stays as it is. Normalising removes the rounding error of stored or quantised values.
    return glm::normalize(Quat(static_cast<float>(w), static_cast<float>(x), static_cast<float>(-y), static_cast<float>(-z)));
}
// Mirrors the space on both sides of the matrix, so a mirrored point goes to the mirror image of
// where the original point went. A translation of (2, 0, 0) becomes (-2, 0, 0), while an X scale
// is negated twice and keeps its sign.
Mat4 Mirrored(const Mat4& m) {
    const Mat4 s = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    return s * m * s;
}

// Encodes a linear colour channel with the sRGB curve, after clamping it to 0..1, so emission
// brighter than 1 is cut off. The lowest values take the straight piece, 0.002 giving about 0.026;
// above it the power curve applies, 0.5 giving about 0.735.
float ScreenChannel(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

// ---- Accessors ---------------------------------------------------------------------------------

// Reads accessor `index` as `count` x `width` floats (integers as they are, or scaled to 0..1
// / -1..1 when the accessor is normalised).
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int width, const std::string& what) {
    // Also catches the -1 that stands for an absent accessor, so callers need not test for it when
    // the data is required.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) Fail(fmt::format("{}: no accessor {}", what, index));
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor overrides some elements of its base data; reading the base alone would
    // give wrong values without any error.
    if (a.sparse.isSparse) Fail(fmt::format("{}: sparse accessors are not read", what));
    // Callers step through the result in strides of width, so another component count would shift
    // every value after the first element.
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != width)
        Fail(fmt::format("{}: expected {} components a value, got {}", what, width,
                         tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type))));
    std::vector<float> out(a.count * static_cast<std::size_t>(width), 0.0f);
    if (a.bufferView < 0) return out;  // all zero, as the format says
    if (a.bufferView >= static_cast<int>(m.bufferViews.size())) Fail(fmt::format("{}: no buffer view {}", what, a.bufferView));
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) Fail(fmt::format("{}: no buffer {}", what, view.buffer));
    const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    const int stride = a.ByteStride(view);
    // tinygltf reports an unknown component type or an unusable stride as -1. For a view without a
    // stride of its own, ByteStride gives the packed element size, so interleaved and packed data
    // take the same path below.
    if (componentSize <= 0 || stride <= 0) Fail(fmt::format("{}: unknown component type {}", what, a.componentType));
    // With no elements, count - 1 would wrap around to a huge number, so the range check is
    // skipped; the loop below then reads nothing.
    if (a.count > 0) {
        // The last element counts with its own bytes and not a whole stride, since an interleaved
        // view may end right after it. Ten float triples at offset 12 with stride 32 end at 12 +
        // 32 * 9 + 12 = 312.
        const std::size_t last = a.byteOffset + static_cast<std::size_t>(stride) * (a.count - 1) +
                                 static_cast<std::size_t>(componentSize * width);
        // Two ranges must hold: the accessor inside its view, and the view inside the buffer as it
        // was really loaded.
        if (last > view.byteLength || view.byteOffset + view.byteLength > data.size())
            Fail(fmt::format("{}: accessor {} reads past the end of its buffer", what, index));
    }
    const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* element = base + i * static_cast<std::size_t>(stride);
        for (int c = 0; c < width; ++c) {
            // Multi-byte values are copied out with memcpy because nothing guarantees that p is
            // aligned for their type.
            const unsigned char* p = element + c * componentSize;
            float v = 0;
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *p / 255.0f : *p; break;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto s = static_cast<signed char>(*p);
                // The signed range has one more value below zero than above: -128 / 127 is about
                // -1.008, so the result is clamped to -1. The 16-bit case does the same with
                // -32768.
                v = a.normalized ? std::max(s / 127.0f, -1.0f) : s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p, 2);
                v = a.normalized ? s / 65535.0f : s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t s;
                std::memcpy(&s, p, 2);
                v = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t s;
                std::memcpy(&s, p, 4);
                // Taken as a plain integer even when the accessor is marked normalised.
                v = static_cast<float>(s);
                break;
            }
            // Reached by types that tinygltf knows the size of but that have no case here, such as
            // signed 32-bit integers and doubles.
            default: Fail(fmt::format("{}: unknown component type {}", what, a.componentType));
            }
            out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = v;
        }
    }
    return out;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& m, int index, const std::string& what) {
    const tinygltf::Accessor& a = m.accessors.at(static_cast<std::size_t>(index));
    // The conversion below cuts off fractions, so float indices would quietly name the wrong
    // vertices.
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) Fail(fmt::format("{}: indices must be integers", what));
    // Every integer below 2^24 is exact as a float, and no mesh of ours comes near.
    std::vector<float> values = ReadFloats(m, index, 1, what);
    std::vector<std::uint32_t> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<std::uint32_t>(values[i]);
    return out;
}

// ---- Extras --------------------------------------------------------------------------------

Json ToJson(const tinygltf::Value& v) {
    // Arrays and objects recurse, so nested extras come out as the same tree in Json.
    if (v.IsBool()) return v.Get<bool>();
    // Must come before IsNumber, which is true for integers too; the other way round a 3 would
    // turn into 3.0.
    if (v.IsInt()) return v.Get<int>();
    if (v.IsNumber()) return v.GetNumberAsDouble();
    if (v.IsString()) return v.Get<std::string>();
    if (v.IsArray()) {
        Json out = Json::array();
        for (std::size_t i = 0; i < v.ArrayLen(); ++i) out.push_back(ToJson(v.Get(static_cast<int>(i))));
        return out;
    }
    if (v.IsObject()) {
        Json out = Json::object();
        for (const std::string& key : v.Keys()) out[key] = ToJson(v.Get(key));
        return out;
    }
    // What is left, null or binary data, becomes a JSON null.
    return nullptr;
}

// ---- The import ------------------------------------------------------------------------------

class Importer {
public:
    // Keeps a reference to the glTF model, which therefore has to outlive the importer; Finish
    // uses the importer as a temporary within one statement.
    Importer(const tinygltf::Model& gltf, std::shared_ptr<Model> model) : g_(gltf), model_(std::move(model)) {}

    // The order matters. Materials pick from the finished textures and meshes from the finished
    // materials. Meshes check the mesh numbers of the nodes, skins need both the node table and
    // the skinned vertices, and animations need the node table and the node paths.
    void Run() {
        Textures();
        Materials();
        Nodes();
        Meshes();
        Skins();
        Animations();
    }

private:
    void Textures() {
        for (const tinygltf::Texture& t : g_.textures) {
            auto texture = std::make_shared<Texture>();
            // A texture without a usable image is still added as a default Texture; leaving it out
            // would shift the indices by which Materials finds the later ones.
            if (t.source >= 0 && t.source < static_cast<int>(g_.images.size())) {
                const tinygltf::Image& image = g_.images[static_cast<std::size_t>(t.source)];
                if (image.bits != 8 || image.component < 3 || image.width <= 0 || image.height <= 0)
                    Fail(fmt::format("image {}: expected 8-bit RGB or RGBA pixels", Json(image.name).dump()));
                *texture = Texture(image.width, image.height);
                std::vector<std::uint8_t>& out = texture->mutablePixels();
                const auto pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
                const auto channels = static_cast<std::size_t>(image.component);
                // The copy below reads pixels * channels bytes, so a short image has to be refused
                // first.
                if (image.image.size() < pixels * channels) Fail(fmt::format("image {}: truncated pixels", Json(image.name).dump()));
                // Widens RGB to RGBA: the bytes 10, 20, 30 become 10, 20, 30, 255, while a
                // four-channel image is copied as it is.
                for (std::size_t p = 0; p < pixels; ++p)
                    for (std::size_t c = 0; c < 4; ++c) out[p * 4 + c] = c < channels ? image.image[p * channels + c] : 255;
            }
            if (t.sampler >= 0 && t.sampler < static_cast<int>(g_.samplers.size())) {
                const tinygltf::Sampler& s = g_.samplers[static_cast<std::size_t>(t.sampler)];
                // Only an explicit NEAREST turns smoothing off; a sampler that leaves its filter
                // unset gives a smooth texture.
                texture->smooth = s.magFilter != TINYGLTF_TEXTURE_FILTER_NEAREST;
                // The S direction decides for both axes, and mirrored repeat counts as plain
                // repeat.
                texture->repeat = s.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
            }
            model_->textures.push_back(std::move(texture));
        }
    }

    void Materials() {
        for (const tinygltf::Material& m : g_.materials) {
            auto material = std::make_shared<Material>();
            material->name = m.name;
            const std::vector<double>& c = m.pbrMetallicRoughness.baseColorFactor;
            // The colour channels are converted from linear, but alpha is a coverage and goes over
            // unconverted. It counts only in BLEND mode; a factor alpha of 0.3 on an OPAQUE or
            // MASK material still gives 1.
            if (c.size() == 4) {
                material->color = {ScreenChannel(c[0]), ScreenChannel(c[1]), ScreenChannel(c[2]),
                                   m.alphaMode == "BLEND" ? static_cast<float>(std::clamp(c[3], 0.0, 1.0)) : 1.0f};
            }
            if (m.emissiveFactor.size() == 3)
                material->emission = {ScreenChannel(m.emissiveFactor[0]), ScreenChannel(m.emissiveFactor[1]),
                                      ScreenChannel(m.emissiveFactor[2]), 1};
            const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
            // An index of -1 means the material has no texture and leaves the pointer unset.
            // Otherwise the glTF index fits directly, as Textures adds exactly one entry per glTF
            // texture.
            if (texture >= 0 && texture < static_cast<int>(model_->textures.size()))
                material->texture = model_->textures[static_cast<std::size_t>(texture)];
            model_->materials.push_back(std::move(material));
        }
    }

    // Depth first from the default scene's roots, so parents come before children.
    void Nodes() {
        if (g_.scenes.empty()) Fail("no scene");
        // A missing or out-of-range default scene falls back to the first one.
        const int sceneIndex = g_.defaultScene >= 0 && g_.defaultScene < static_cast<int>(g_.scenes.size()) ? g_.defaultScene : 0;
        const tinygltf::Scene& scene = g_.scenes[static_cast<std::size_t>(sceneIndex)];
        // -1 marks a node that the chosen scene does not reach. AddNode, Skins and Animations all
        // test for it.
        newIndex_.assign(g_.nodes.size(), -1);
        for (int root : scene.nodes) AddNode(root, -1);
    }

    // Appends the node and then its whole subtree. Both index and the children's numbers are glTF
    // numbers, while parent is an index into model_->nodes, or -1 for a root.
    void AddNode(int index, int parent) {
        if (index < 0 || index >= static_cast<int>(g_.nodes.size())) Fail(fmt::format("no node {}", index));
        // Catches a node with two parents and also a cycle, which would otherwise recurse without
        // end. This works because newIndex_ is set before the children are visited.
        if (newIndex_[static_cast<std::size_t>(index)] >= 0) Fail(fmt::format("node {} appears twice in the tree", index));
        const tinygltf::Node& n = g_.nodes[static_cast<std::size_t>(index)];
        ModelNode node;
        // Unnamed nodes get a name from their glTF index, so node 7 becomes "Node7", whatever its
        // place in our list.
        node.name = n.name.empty() ? fmt::format("Node{}", index) : n.name;
        if (node.name.find('/') != std::string::npos)
            Fail(fmt::format("node {}: names may not hold \"/\" (they make paths)", Json(node.name).dump()));
        node.parent = parent;
        if (n.matrix.size() == 16) {
            Mat4 m;
            // glTF stores matrices column by column and glm indexes by column first, so value 13
            // goes to m[3][1], the Y of the translation.
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
            Vec3 skew;
            Vec4 perspective;
            Quat rotation;
            // The matrix is mirrored before it is split, so all three parts come out in our axes.
            // Skew and perspective are dropped, as a node holds only position, rotation and scale.
            glm::decompose(Mirrored(m), node.scale, rotation, node.position, skew, perspective);
            node.rotation = glm::normalize(rotation);
        } else {
            if (n.translation.size() == 3) node.position = Point(n.translation[0], n.translation[1], n.translation[2]);
            if (n.rotation.size() == 4) node.rotation = Rotation(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]);
            // Scale needs no mirroring: it acts along the node's own axes, and the two sign
            // changes on X cancel out.
            if (n.scale.size() == 3)
                node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
        }
        // Mesh and skin keep their glTF numbers, because those lists are imported in order and in
        // full. They are not checked yet; Meshes and Skins do that once the lists exist.
        node.mesh = n.mesh;
        node.skin = n.skin;
        // Held as an index and not as a reference, since adding the children can reallocate
        // model_->nodes.
        const int mine = static_cast<int>(model_->nodes.size());
        newIndex_[static_cast<std::size_t>(index)] = mine;
        model_->nodes.push_back(std::move(node));
        for (int child : n.children) AddNode(child, mine);
    }

    void Meshes() {
        for (std::size_t i = 0; i < g_.meshes.size(); ++i) {
            const tinygltf::Mesh& gm = g_.meshes[i];
            ModelMesh mesh;
            mesh.name = gm.name;
            // parts and materials run in parallel: entry p of one belongs to entry p of the other,
            // so a part without a valid material still adds a null.
            for (std::size_t p = 0; p < gm.primitives.size(); ++p) {
                const std::string what = fmt::format("mesh {} part {}", Json(gm.name).dump(), p);
                mesh.parts.push_back(Primitive(gm.primitives[p], what));
                const int material = gm.primitives[p].material;
                mesh.materials.push_back(material >= 0 && material < static_cast<int>(model_->materials.size())
                                             ? model_->materials[static_cast<std::size_t>(material)]
                                             : nullptr);
            }
            model_->meshes.push_back(std::move(mesh));
        }
        // Only the upper bound is tested; a negative number means that the node has no mesh.
        for (ModelNode& node : model_->nodes)
            if (node.mesh >= static_cast<int>(model_->meshes.size())) Fail(fmt::format("node {}: no mesh {}", Json(node.name).dump(), node.mesh));
    }

    // Builds one drawable part. The steps depend on each other: indices are checked before
    // anything uses them to reach a vertex, and corners are swapped before face normals are
    // computed from them.
    std::shared_ptr<Mesh> Primitive(const tinygltf::Primitive& p, const std::string& what) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) Fail(fmt::format("{}: only triangles are read (mode {})", what, p.mode));
        // Gives the accessor index of a vertex attribute, or -1 when the primitive does not have
        // it.
        auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        if (attribute("POSITION") < 0) Fail(fmt::format("{}: no POSITION", what));
        const std::vector<float> positions = ReadFloats(g_, attribute("POSITION"), 3, what + " POSITION");
        const std::size_t count = positions.size() / 3;
        std::vector<MeshVertex> vertices(count);
        for (std::size_t v = 0; v < count; ++v) vertices[v].position = Point(&positions[v * 3]);
        if (attribute("NORMAL") >= 0) {
            const std::vector<float> normals = ReadFloats(g_, attribute("NORMAL"), 3, what + " NORMAL");
            if (normals.size() != positions.size()) Fail(fmt::format("{}: NORMAL and POSITION counts differ", what));
            for (std::size_t v = 0; v < count; ++v) vertices[v].normal = math::Normalized(Point(&normals[v * 3]));
        }
        if (attribute("TEXCOORD_0") >= 0) {
            const std::vector<float> uvs = ReadFloats(g_, attribute("TEXCOORD_0"), 2, what + " TEXCOORD_0");
            if (uvs.size() / 2 != count) Fail(fmt::format("{}: TEXCOORD_0 and POSITION counts differ", what));
            // Texture coordinates are taken over unchanged; V is not flipped.
            for (std::size_t v = 0; v < count; ++v) vertices[v].uv = {uvs[v * 2], uvs[v * 2 + 1]};
        }
        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            indices = ReadIndices(g_, p.indices, what + " indices");
        } else {
            // Without an index accessor the vertices themselves form the triangles, three in a
            // row, so the indices simply count up.
            indices.resize(count);
            for (std::size_t v = 0; v < count; ++v) indices[v] = static_cast<std::uint32_t>(v);
        }
        if (indices.size() % 3 != 0) Fail(fmt::format("{}: {} indices do not make whole triangles", what, indices.size()));
        for (std::uint32_t index : indices)
            if (index >= count) Fail(fmt::format("{}: index {} past the {} vertices", what, index, count));
        // The mirror turns every triangle over: swap two corners so outward faces stay outward.
        for (std::size_t t = 0; t < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
        // Has to follow the corner swap, since the winding gives the direction. The corners
        // (0,0,0), (1,0,0), (0,1,0) face +Z; mirrored and swapped they are (0,0,0), (0,1,0),
        // (-1,0,0), whose cross product is again +Z.
        if (attribute("NORMAL") < 0) FaceNormals(vertices, indices);

        auto mesh = std::make_shared<Mesh>(what, std::move(vertices), std::move(indices));
        if (attribute("JOINTS_0") >= 0) {
            if (attribute("WEIGHTS_0") < 0) Fail(fmt::format("{}: JOINTS_0 without WEIGHTS_0", what));
            // Joint numbers are positions in the skin's joint list, not nodes. Their range is
            // checked later in Skins, because a mesh does not know here which skin it will be used
            // with.
            const std::vector<float> joints = ReadFloats(g_, attribute("JOINTS_0"), 4, what + " JOINTS_0");
            const std::vector<float> weights = ReadFloats(g_, attribute("WEIGHTS_0"), 4, what + " WEIGHTS_0");
            if (joints.size() != count * 4 || weights.size() != count * 4)
                Fail(fmt::format("{}: JOINTS_0, WEIGHTS_0 and POSITION counts differ", what));
            std::vector<SkinInfluence> skin(count);
            for (std::size_t v = 0; v < count; ++v) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    skin[v].joints[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(joints[v * 4 + static_cast<std::size_t>(k)]);
                    // Negative weights count as zero and the rest are scaled to add up to 1: 0.5,
                    // 0.3, 0, 0 has the sum 0.8 and becomes 0.625, 0.375, 0, 0.
                    skin[v].weights[k] = std::max(weights[v * 4 + static_cast<std::size_t>(k)], 0.0f);
                    sum += skin[v].weights[k];
                }
                // Written as a negated comparison so that a NaN sum fails too. Passing this check
                // also keeps the division below from dividing by zero.
                if (!(sum > 0)) Fail(fmt::format("{}: vertex {} has no bone weight", what, v));
                skin[v].weights /= sum;
            }
            mesh->SetSkin(std::move(skin));
        }
        return mesh;
    }

    // Gives smooth normals by adding up the face normals around each vertex. The cross product is
    // left unnormalised, its length being twice the triangle's area, so large faces pull harder
    // than small ones. Vertices that are not shared between triangles stay flat shaded.
    static void FaceNormals(std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
        for (MeshVertex& v : vertices) v.normal = Vec3{0};
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            MeshVertex& a = vertices[indices[t]];
            MeshVertex& b = vertices[indices[t + 1]];
            MeshVertex& c = vertices[indices[t + 2]];
            const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            a.normal += n;
            b.normal += n;
            c.normal += n;
        }
        // A vertex that no triangle uses, or whose faces cancel out or have no area, gets an
        // upward normal, since normalising a zero vector would give NaN.
        for (MeshVertex& v : vertices) v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : Vec3{0, 1, 0};
    }

    // Builds all skins first and then checks every node that uses one, because joint numbers can
    // only be judged against the pairing of mesh and skin that a node makes.
    void Skins() {
        for (std::size_t s = 0; s < g_.skins.size(); ++s) {
            const tinygltf::Skin& gs = g_.skins[s];
            const std::string what = fmt::format("skin {}", Json(gs.name).dump());
            if (gs.joints.empty()) Fail(what + ": no joints");
            if (gs.joints.size() > kMaxSkinJoints)
                Fail(fmt::format("{}: {} joints, at most {} can be drawn", what, gs.joints.size(), kMaxSkinJoints));
            ModelSkin skin;
            auto bind = std::make_shared<Skin>();
            for (int joint : gs.joints) {
                if (joint < 0 || joint >= static_cast<int>(newIndex_.size()) || newIndex_[static_cast<std::size_t>(joint)] < 0)
                    Fail(fmt::format("{}: joint {} is not in the scene", what, joint));
                // Joints are appended in glTF order. The vertices' joint numbers, jointNames and
                // inverseBindPoses all share this order, so none of them may be sorted or filtered
                // alone.
                skin.joints.push_back(newIndex_[static_cast<std::size_t>(joint)]);
                bind->jointNames.push_back(model_->nodes[static_cast<std::size_t>(skin.joints.back())].name);
            }
            if (gs.inverseBindMatrices >= 0) {
                const std::vector<float> m = ReadFloats(g_, gs.inverseBindMatrices, 16, what + " inverse bind matrices");
                if (m.size() != gs.joints.size() * 16) Fail(what + ": one inverse bind matrix per joint expected");
                for (std::size_t j = 0; j < gs.joints.size(); ++j) {
                    Mat4 matrix;
                    for (int i = 0; i < 16; ++i) matrix[i / 4][i % 4] = m[j * 16 + static_cast<std::size_t>(i)];
                    // Mirrored like the vertices and nodes; otherwise the bind pose would not
                    // cancel out and the mesh would be distorted even at rest.
                    bind->inverseBindPoses.push_back(Mirrored(matrix));
                }
            } else {
                // The format takes missing matrices to be identities, so there is one for each
                // joint.
                bind->inverseBindPoses.assign(gs.joints.size(), Mat4(1));
            }
            // Has to wait until the inverse bind poses are filled in, as it derives the joint
            // positions from them.
            bind->reach = Reach(static_cast<int>(s), *bind);
            skin.skin = std::move(bind);
            model_->skins.push_back(std::move(skin));
        }
        for (ModelNode& node : model_->nodes) {
            if (node.skin >= static_cast<int>(model_->skins.size())) Fail(fmt::format("node {}: no skin {}", Json(node.name).dump(), node.skin));
            // A skin on a node without a mesh has nothing to deform, so it is dropped; this also
            // keeps the mesh lookup below from using a negative index.
            if (node.skin >= 0 && node.mesh < 0) node.skin = -1;
            if (node.skin >= 0)
                for (const auto& part : model_->meshes[static_cast<std::size_t>(node.mesh)].parts) {
                    const std::size_t joints = model_->skins[static_cast<std::size_t>(node.skin)].joints.size();
                    if (!part->skinned()) Fail(fmt::format("node {}: skinned, but its mesh has no JOINTS_0", Json(node.name).dump()));
                    // Influences with zero weight may name any joint, since they add nothing; only
                    // those with weight must lie inside the skin's list.
                    for (const SkinInfluence& influence : part->skin())
                        for (int k = 0; k < 4; ++k)
                            if (influence.weights[k] > 0 && influence.joints[static_cast<std::size_t>(k)] >= joints)
                                Fail(fmt::format("node {}: a vertex names joint {} of a skin of {}", Json(node.name).dump(),
                                                 influence.joints[static_cast<std::size_t>(k)], joints));
                }
        }
    }

    // The farthest a vertex of the skin's meshes lies from its strongest joint, in bind pose.
    float Reach(int skinIndex, const Skin& bind) const {
        // Stays 0 when no node draws a skinned mesh with this skin.
        float reach = 0;
        for (const ModelNode& node : model_->nodes) {
            if (node.skin != skinIndex || node.mesh < 0 || node.mesh >= static_cast<int>(model_->meshes.size())) continue;
            for (const auto& part : model_->meshes[static_cast<std::size_t>(node.mesh)].parts) {
                if (!part->skinned()) continue;
                for (std::size_t v = 0; v < part->vertices().size(); ++v) {
                    const SkinInfluence& influence = part->skin()[v];
                    // On equal weights the lower slot wins, as the comparison is strict.
                    int strongest = 0;
                    for (int k = 1; k < 4; ++k)
                        if (influence.weights[k] > influence.weights[strongest]) strongest = k;
                    const std::size_t joint = influence.joints[static_cast<std::size_t>(strongest)];
                    // Such a vertex is passed over here because Reach runs before the joint
                    // numbers are checked; the node loop at the end of Skins then fails the
                    // import.
                    if (joint >= bind.inverseBindPoses.size()) continue;
                    // Inverting the inverse bind matrix gives the joint's transform in mesh space,
                    // and its last column is the joint's position.
                    const Vec3 jointAt = Vec3(glm::inverse(bind.inverseBindPoses[joint])[3]);
                    reach = std::max(reach, glm::distance(jointAt, part->vertices()[v].position));
                }
            }
        }
        return reach;
    }

    // Works in two passes for each animation. The first reads and checks the tracks and finds the
    // earliest and latest key; the second shifts all keys by that common start and sorts them into
    // one curve per node.
    void Animations() {
        for (const tinygltf::Animation& a : g_.animations) {
            const std::string what = fmt::format("animation {}", Json(a.name).dump());
            if (a.name.empty()) Fail("an animation without a name");
            auto clip = std::make_shared<AnimationClip>();
            clip->name = a.name;

            struct Track {
                std::vector<float> times;
                std::vector<float> values;
                int width;
            };
            std::map<int, ClipCurve> curves;  // by node, in node order
            // Starting from the opposite infinities lets the first track set both ends.
            float start = INFINITY, end = -INFINITY;
            std::vector<std::pair<int, std::pair<std::string, Track>>> tracks;
            for (const tinygltf::AnimationChannel& channel : a.channels) {
                // Scale and morph weight channels are skipped without an error; a clip moves nodes
                // only by translation and rotation.
                if (channel.target_path != "translation" && channel.target_path != "rotation") continue;
                if (channel.sampler < 0 || channel.sampler >= static_cast<int>(a.samplers.size()))
                    Fail(fmt::format("{}: no sampler {}", what, channel.sampler));
                if (channel.target_node < 0 || channel.target_node >= static_cast<int>(newIndex_.size()) ||
                    newIndex_[static_cast<std::size_t>(channel.target_node)] < 0)
                    Fail(fmt::format("{}: animates node {}, which is not in the scene", what, channel.target_node));
                const tinygltf::AnimationSampler& sampler = a.samplers[static_cast<std::size_t>(channel.sampler)];
                const int width = channel.target_path == "rotation" ? 4 : 3;
                Track track{ReadFloats(g_, sampler.input, 1, what + " times"),
                            ReadFloats(g_, sampler.output, width, what + " values"), width};
                // Skipped before front() and back() are called on the times below, which need at
                // least one key.
                if (track.times.empty()) continue;
                if (sampler.interpolation == "CUBICSPLINE") {
                    // In-tangent, value, out-tangent per key: keep the values.
                    if (track.values.size() != track.times.size() * static_cast<std::size_t>(width) * 3)
                        Fail(what + ": cubic keys need three values each");
                    // Drops the tangents. With width 3, key 1 owns the floats 9 to 17 and its
                    // value starts at (1 * 3 + 1) * 3 = 12, right after the in-tangent.
                    std::vector<float> values;
                    for (std::size_t k = 0; k < track.times.size(); ++k)
                        for (int c = 0; c < width; ++c)
                            values.push_back(track.values[(k * 3 + 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)]);
                    track.values = std::move(values);
                } else if (track.values.size() != track.times.size() * static_cast<std::size_t>(width)) {
                    Fail(what + ": as many values as times expected");
                }
                if (sampler.interpolation == "STEP") {
                    // Two keys at one time make a step.
                    Track stepped{{}, {}, width};
                    // Each key after the first is preceded by the old value at the new time: the
                    // times 0, 1 with values A, B become 0, 1, 1 with A, A, B, so A holds right up
                    // to the jump.
                    for (std::size_t k = 0; k < track.times.size(); ++k) {
                        if (k > 0) {
                            stepped.times.push_back(track.times[k]);
                            for (int c = 0; c < width; ++c)
                                stepped.values.push_back(track.values[(k - 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)]);
                        }
                        stepped.times.push_back(track.times[k]);
                        for (int c = 0; c < width; ++c)
                            stepped.values.push_back(track.values[k * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)]);
                    }
                    track = std::move(stepped);
                }
                // Equal times must pass, because the step keys made above depend on them.
                for (std::size_t k = 1; k < track.times.size(); ++k)
                    if (track.times[k] < track.times[k - 1]) Fail(what + ": key times must not go back");
                start = std::min(start, track.times.front());
                end = std::max(end, track.times.back());
                // Kept aside until all channels are read, since the common start is not known
                // before that.
                tracks.push_back({newIndex_[static_cast<std::size_t>(channel.target_node)], {channel.target_path, std::move(track)}});
            }
            if (tracks.empty()) Fail(what + ": animates no translation or rotation");
            // A pose with a single key, or with all keys at one time, would have length 0, so a
            // clip lasts at least a sixtieth of a second.
            clip->length = std::max(end - start, 1.0f / 60.0f);

            for (auto& [node, entry] : tracks) {
                auto& [path, track] = entry;
                // Translation and rotation of the same node meet in one curve here, whichever
                // channel comes first.
                ClipCurve& curve = curves[node];
                // All tracks move by the same start, which keeps their timing to each other:
                // tracks at 1 to 3 and 1.5 to 2.5 seconds become 0 to 2 and 0.5 to 1.5 in a clip
                // of length 2. The minimum keeps every key within the clip.
                for (float& t : track.times) t = std::min(t - start, clip->length);
                if (path == "translation") {
                    for (std::size_t k = 0; k < track.times.size(); ++k)
                        curve.position.push_back({track.times[k], Point(&track.values[k * 3])});
                    ReduceKeys(curve.position);
                } else {
                    for (std::size_t k = 0; k < track.times.size(); ++k) {
                        const float* v = &track.values[k * 4];
                        const Quat q = Rotation(v[0], v[1], v[2], v[3]);
                        // Stored as x, y, z, w, spelled out by name so that it does not depend on
                        // the memory layout of Quat.
                        curve.orientation.push_back({track.times[k], Vec4(q.x, q.y, q.z, q.w)});
                    }
                    ReduceKeys(curve.orientation);
                }
            }
            for (auto& [node, curve] : curves) {
                // A curve refers to its node by path and not by index, which is why AddNode
                // refuses names with a slash.
                curve.path = model_->PathOf(node);
                clip->curves.push_back(std::move(curve));
            }
            // Comes before Problem(), so that the clip is checked with its wrap mode and events in
            // place.
            Settings(a, *clip, what);
            if (std::string problem = clip->Problem(); !problem.empty()) Fail(fmt::format("{}: {}", what, problem));
            model_->clips.push_back(std::move(clip));
        }
    }

    // Reads the optional "wrapMode" and "events" from the animation's extras. A key that is absent
    // leaves the clip's default as it was.
    void Settings(const tinygltf::Animation& a, AnimationClip& clip, const std::string& what) const {
        if (!a.extras.IsObject()) return;
        const Json extras = ToJson(a.extras);
        LoadContext context(nullptr, nullptr);
        try {
            if (auto mode = extras.find("wrapMode"); mode != extras.end()) FieldCodec<WrapMode>::Read(*mode, clip.wrapMode, context);
            if (auto events = extras.find("events"); events != extras.end()) {
                Json list = *events;
                // The events may be a JSON array or a string that holds one as text; the string is
                // parsed first, and both then take the same path.
                if (list.is_string()) {
                    try {
                        list = Json::parse(list.get<std::string>());
                    } catch (const Json::parse_error& e) {
                        // The ImportError thrown here passes the FieldError handler below, so the
                        // message does not get a second prefix.
                        Fail(fmt::format("{}: events: not valid JSON: {}", what, e.what()));
                    }
                }
                FieldCodec<std::vector<ClipEvent>>::Read(list, clip.events, context);
                // Puts the events in time order, however the extras list them; events at the same
                // time may end up in either order.
                std::sort(clip.events.begin(), clip.events.end(), [](const ClipEvent& x, const ClipEvent& y) { return x.time < y.time; });
            }
        } catch (const FieldError& e) {
            Fail(fmt::format("{}: extras: {}", what, e.what()));
        }
    }

    const tinygltf::Model& g_;
    std::shared_ptr<Model> model_;
    std::vector<int> newIndex_;  // glTF node index -> ours
};

// The common end of both entry points: takes the loader's outcome and either imports the model or
// reports why not, with source in front of the message.
Result<std::shared_ptr<Model>> Finish(bool ok, const std::string& error, const tinygltf::Model& gltf, std::string name,
                                      const std::string& source) {
    using R = Result<std::shared_ptr<Model>>;
    if (!ok) return R::Failure(fmt::format("{}: not a readable glTF file: {}", source, error.empty() ? "unknown error" : error));
    auto model = std::make_shared<Model>();
    model->name = std::move(name);
    // On an ImportError the half-filled model is released with its pointer, so a caller gets a
    // complete model or a message.
    try {
        Importer(gltf, model).Run();
    } catch (const ImportError& e) {
        return R::Failure(fmt::format("{}: {}", source, e.message));
    }
    return R(std::move(model));
}

} // namespace

Result<std::shared_ptr<Model>> ImportGltf(const std::filesystem::path& file, std::string name) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    // Only the exact extension ".glb" selects the binary loader; a file of any other name is read
    // as JSON glTF.
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&gltf, &error, &warning, file.string())
                           : loader.LoadASCIIFromFile(&gltf, &error, &warning, file.string());
    return Finish(ok, error, gltf, std::move(name), file.string());
}

Result<std::shared_ptr<Model>> ImportGlb(const std::vector<std::uint8_t>& bytes, std::string name, const std::string& source) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    // Empty input never reaches the loader; ok becomes false, and the call below reports it as
    // "empty" in place of a loader message.
    const bool ok = !bytes.empty() && loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                                                  static_cast<unsigned int>(bytes.size()));
    return Finish(ok, bytes.empty() ? "empty" : error, gltf, std::move(name), source);
}

} // namespace engine::model
