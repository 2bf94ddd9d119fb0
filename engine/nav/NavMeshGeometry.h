#pragma once
// The triangles a nav mesh is cut from, in world space, and their collection from a level's
// static colliders.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/Layers.h"

namespace engine {

struct NavMeshSettings;

struct NavMeshGeometry {
    std::vector<Vec3> vertices;
    /// Three indices per triangle, counter-clockwise seen from the side that faces out.
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    /// Bounds of the vertices (zero when empty).
    Aabb bounds() const;

    /// A box of full side lengths `size` about `center`, both in the space of `toWorld`.
    void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size);
    /// A triangle mesh in the space of `toWorld`; indices past the vertices are skipped.
    void AddMesh(const Mat4& toWorld, const std::vector<Vec3>& meshVertices, const std::vector<std::uint32_t>& meshIndices);

    /// The solid colliders under `root` (itself included) that stay put, on the layers of
    /// `layerMask`: enabled, not triggers, and not on or under an object that moves (one
    /// holding an engine::Mover, an Animator or Animation, a Rigidbody or a
    /// CharacterController): the level's architecture, not its characters, vehicles and props.
    /// An object counts as present when it and its ancestors up to `root` are active by
    /// themselves, so an inactive level root collects what its level will hold. Boxes and
    /// meshes are taken as they are; spheres and capsules as their bounding boxes.
    static NavMeshGeometry FromStaticColliders(const GameObject& root, std::int32_t layerMask = kAllLayers);

    /// A fingerprint of the geometry and the settings, stable across builds and machines
    /// (vertices are rounded to millimetres): a baked mesh is current while it matches.
    std::uint64_t Fingerprint(const NavMeshSettings& settings) const;
};

} // namespace engine
