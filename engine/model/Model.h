#pragma once
// A model: the node hierarchy, meshes, materials, skins and clips of one glTF 2.0 file (the art
// pipeline's .glb exports, see art/README.md), converted to our axes. glTF is right-handed with
// +X to the model's left; our world is left-handed with +X to the right, so X is mirrored on
// the way in (positions, normals, rotations, bind poses and triangle winding).
//
// Instantiate builds the hierarchy as scene objects: a root object named after the model and,
// below it, one object per node with the node's name and local pose. Mesh nodes get a
// MeshRenderer (one object per extra part) or, when skinned, a SkinnedMeshRenderer whose bones
// are the joint objects. Clips animate the nodes by their path from the root
// ("Armature/Hips/Spine"), so an Animation or Animator on the root plays them.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

class GameObject;
class World;

struct ModelNode {
    std::string name;
    /// Index of the parent node (always lower than this one's), or -1 at the model's root.
    int parent = -1;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    /// Index into Model::meshes, or -1.
    int mesh = -1;
    /// Index into Model::skins, or -1 (a skinned mesh).
    int skin = -1;
};

/// One glTF mesh: a part per material.
struct ModelMesh {
    std::string name;
    std::vector<std::shared_ptr<Mesh>> parts;
    std::vector<std::shared_ptr<Material>> materials;
};

struct ModelSkin {
    /// Node indices, in the skin's joint order.
    std::vector<int> joints;
    std::shared_ptr<const Skin> skin;
};

class Model {
public:
    static constexpr const char* kAssetKind = "model";

    std::string name;
    /// Parents before children.
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    /// The node's path from the root object ("Armature/Hips").
    std::string PathOf(int node) const;
    /// The index of the node at `path`, or -1.
    int FindNode(std::string_view path) const;
    /// Builds the hierarchy as a new root object of `world` (see the top of this file).
    GameObject& Instantiate(World& world) const;
};

} // namespace engine
