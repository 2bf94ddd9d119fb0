#pragma once
// Triangle meshes on the CPU side. The renderer keeps the GPU copy and refreshes it when the
// mesh's version changes.
//
// Winding: for each triangle (a, b, c), cross(b - a, c - a) points out of the surface. Our world
// is left-handed (Y up, +Z forward, +X right), so seen from outside a front face runs clockwise.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    /// Texture coordinates, 0..1 across the surface.
    Vec2 uv{0};
};

/// The bones that move one vertex of a skinned mesh: up to four indices into the skin's joint
/// list, with their shares (adding up to 1; unused slots have weight 0).
struct SkinInfluence {
    std::array<std::uint16_t, 4> joints{};
    Vec4 weights{1, 0, 0, 0};
};

/// Axis-aligned box in the mesh's own space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
};

/// A shape to draw, shared by any number of renderers. Registered in World::assets() under
/// kind "mesh" when scene files name it.
class Mesh {
public:
    static constexpr const char* kAssetKind = "mesh";

    Mesh();
    Mesh(std::string meshName, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    /// A copy is a mesh of its own (its own id, so its own GPU copy).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    /// Moving hands the id over; what is left behind gets a fresh one.
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::string name;

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    /// Three per triangle.
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    /// Replaces the geometry; the GPU copy follows on the next draw. Drops any skin.
    void Set(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    /// Skinned meshes: one entry per vertex (empty for a rigid mesh). Positions and normals
    /// are then those of the bind pose.
    const std::vector<SkinInfluence>& skin() const { return skin_; }
    bool skinned() const { return !skin_.empty(); }
    /// Gives every vertex its bones; `skin` must hold one entry per vertex (or none, making
    /// the mesh rigid again). Returns false, changing nothing, when the counts differ.
    bool SetSkin(std::vector<SkinInfluence> skin);

    /// Unique for the life of the process (GPU caches key on it).
    std::uint64_t id() const { return id_; }
    /// Changes with every Set.
    std::uint64_t version() const { return version_; }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SkinInfluence> skin_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

} // namespace engine
