#pragma once
// Triangle meshes on the CPU side. The renderer keeps the GPU copy and refreshes it when the
// mesh's version changes.
//
// Winding: for each triangle (a, b, c), cross(b - a, c - a) points out of the surface. Our world
// is left-handed (Y up, +Z forward, +X right), so seen from outside a front face runs clockwise.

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

    /// Replaces the geometry; the GPU copy follows on the next draw.
    void Set(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    /// Unique for the life of the process (GPU caches key on it).
    std::uint64_t id() const { return id_; }
    /// Changes with every Set.
    std::uint64_t version() const { return version_; }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

} // namespace engine
