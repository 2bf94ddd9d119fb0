/*
 * Turns a loaded node table into live scene objects and maps node indices to slash-separated paths
 * and back. Everything rests on the order of the table, where a parent comes before its children.
 * Instantiate goes through it twice, first for the objects and their poses, then for the
 * renderers.
 */
#include "engine/model/Model.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Climbs the parent links and prepends each name, so a node under Armature goes from "Hips" to
// "Armature/Hips". A negative index gives an empty string.
std::string Model::PathOf(int node) const {
    std::string path;
    for (int n = node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent)
        path = path.empty() ? nodes[static_cast<std::size_t>(n)].name : nodes[static_cast<std::size_t>(n)].name + "/" + path;
    return path;
}

// Builds the path of each node in turn until one matches, so the cost grows with the node count;
// among equal paths the lowest index wins.
int Model::FindNode(std::string_view path) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (PathOf(static_cast<int>(i)) == path) return static_cast<int>(i);
    return -1;
}

GameObject& Model::Instantiate(World& world) const {
    GameObject& root = world.CreateObject(name);
    std::vector<GameObject*> objects(nodes.size(), nullptr);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& node = nodes[i];
        // Reads an entry filled by an earlier turn of the loop; a parent stored after its child
        // would still be null here.
        Transform& parent = node.parent < 0 ? root.transform() : objects[static_cast<std::size_t>(node.parent)]->transform();
        GameObject& object = world.CreateObject(node.name, &parent);
        object.transform().SetLocalPosition(node.position);
        object.transform().SetLocalRotation(node.rotation);
        object.transform().SetLocalScale(node.scale);
        objects[i] = &object;
    }
    // Renderers once every node exists: skins name joints anywhere in the hierarchy.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& node = nodes[i];
        if (node.mesh < 0) continue;
        const ModelMesh& mesh = meshes[static_cast<std::size_t>(node.mesh)];
        GameObject& object = *objects[i];
        if (node.skin >= 0) {
            const ModelSkin& skin = skins[static_cast<std::size_t>(node.skin)];
            auto renderer = std::make_unique<SkinnedMeshRenderer>();
            renderer->meshes = mesh.parts;
            renderer->materials = mesh.materials;
            renderer->skin = skin.skin;
            // Bones must keep the order of skin.joints, since a joint is known by its place in
            // that list.
            for (int joint : skin.joints) renderer->bones.emplace_back(objects[static_cast<std::size_t>(joint)]->transform());
            object.AttachComponent(std::move(renderer));
            continue;
        }
        for (std::size_t p = 0; p < mesh.parts.size(); ++p) {
            // The first part sits on the node's own object; a second and third part of "Body"
            // become its children "Body.1" and "Body.2".
            GameObject& holder = p == 0 ? object : world.CreateObject(node.name + "." + std::to_string(p), &object.transform());
            auto renderer = std::make_unique<MeshRenderer>();
            renderer->mesh = mesh.parts[p];
            renderer->material = mesh.materials[p];
            holder.AttachComponent(std::move(renderer));
        }
    }
    return root;
}

} // namespace engine
