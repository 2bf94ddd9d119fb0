/*
 * Holds triangle geometry with its bounds and optional skin, and keeps the identity that GPU
 * caches rely on. Ids come from one process-wide counter, while Set and a successful SetSkin raise
 * the version. Copies thus count as new meshes, and moves carry id and version along.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
std::uint64_t NextMeshId() {
    static std::uint64_t next = 1;
    return next++;
}
} // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::string meshName, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name(std::move(meshName)), id_(NextMeshId()) {
    Set(std::move(vertices), std::move(indices));
}

Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices_(other.vertices_), indices_(other.indices_), skin_(other.skin_), bounds_(other.bounds_),
      id_(NextMeshId()),
      version_(1) {}

Mesh& Mesh::operator=(const Mesh& other) {
    // The temporary gets a new id and the move assignment takes it over, so this mesh no longer
    // matches its earlier GPU copy.
    if (this != &other) *this = Mesh(other);
    return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : name(std::move(other.name)), vertices_(std::move(other.vertices_)), indices_(std::move(other.indices_)),
      skin_(std::move(other.skin_)), bounds_(other.bounds_), id_(std::exchange(other.id_, NextMeshId())), version_(other.version_) {}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        name = std::move(other.name);
        vertices_ = std::move(other.vertices_);
        indices_ = std::move(other.indices_);
        skin_ = std::move(other.skin_);
        bounds_ = other.bounds_;
        // The fresh id left behind keeps the two meshes from sharing one.
        id_ = std::exchange(other.id_, NextMeshId());
        version_ = other.version_;
    }
    return *this;
}

void Mesh::Set(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Influences belong to vertices by index, so SetSkin must come after Set.
    skin_.clear();
    bounds_ = {};
    if (!vertices_.empty()) {
        // Starting from the first vertex keeps the origin out of the box unless the mesh reaches
        // it.
        bounds_.min = bounds_.max = vertices_.front().position;
        for (const MeshVertex& v : vertices_) {
            bounds_.min = glm::min(bounds_.min, v.position);
            bounds_.max = glm::max(bounds_.max, v.position);
        }
    }
    ++version_;
}

bool Mesh::SetSkin(std::vector<SkinInfluence> skin) {
    if (!skin.empty() && skin.size() != vertices_.size()) return false;
    skin_ = std::move(skin);
    ++version_;
    return true;
}

} // namespace engine
