#pragma once
// A nav mesh ready for queries: the Detour mesh of one level and the query object its agents
// share. Built from tile data (NavMeshBuilder, or a bake loaded from content).
//
// Every query runs on the calling thread and is deterministic; positions are world metres.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/physics/Aabb.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class Random;

/// Whether a path reaches its destination.
enum class NavPathStatus {
    /// The path ends at the destination.
    Complete,
    /// The destination cannot be reached: the path ends at the reachable point nearest to it.
    Partial,
    /// No path: the start or the destination is not on (or near) the mesh.
    Invalid,
};

/// A point on the mesh and the polygon it lies in.
struct NavMeshPoint {
    Vec3 position{0};
    std::uint32_t polygon = 0;
};

struct NavMeshPath {
    NavPathStatus status = NavPathStatus::Invalid;
    /// The corners of the straight path, start and end included (empty when Invalid).
    std::vector<Vec3> corners;
    /// Length along the corners, metres.
    float length() const;
};

class NavMesh {
public:
    /// How far above and below a point the mesh is looked for, metres (and twice that sideways
    /// for FindNearest's default): a walker's feet are at most this far off the surface.
    static constexpr float kVerticalReach = 2.0f;

    /// Takes one serialised tile (see BuildNavMeshData). Fails, saying why, on data that is not
    /// a tile of this Detour version.
    static Result<std::shared_ptr<NavMesh>> FromData(const std::vector<std::uint8_t>& data);
    /// What is wrong with tile data at a glance (size, magic, version), or "".
    static std::string CheckData(const std::vector<std::uint8_t>& data);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Bounds of the mesh's polygons.
    const Aabb& bounds() const { return bounds_; }
    /// Number of polygons.
    int polygonCount() const;

    /// The point of the mesh nearest to `point` within `horizontalReach` metres sideways (and
    /// kVerticalReach up and down), or nothing.
    std::optional<NavMeshPoint> FindNearest(const Vec3& point, float horizontalReach = 2 * kVerticalReach) const;
    /// The straight path from `from` to `to`; Invalid when either is not near the mesh.
    NavMeshPath CalculatePath(const Vec3& from, const Vec3& to) const;
    /// Whether a straight walk along the mesh from `from` to `to` meets no edge.
    bool StraightWalkable(const Vec3& from, const Vec3& to) const;
    /// Where a straight walk along the mesh from `from` towards `to` (at `from`'s height) ends:
    /// `to` itself, or just short of the first edge in the way. Nothing when `from` is off the
    /// mesh.
    std::optional<Vec3> StraightWalkEnd(const Vec3& from, const Vec3& to) const;
    /// A point of the mesh within `radius` metres of `center` that a straight walk from there
    /// reaches: uniform over the disc, cut short where the walk meets an edge. Nothing when
    /// `center` is off the mesh.
    std::optional<Vec3> RandomPointAround(const Vec3& center, float radius, Random& random) const;
    /// The mesh's height under (or over) a point of a polygon.
    std::optional<float> HeightAt(std::uint32_t polygon, const Vec3& point) const;

    // For agents and path followers (they keep their own corridor on this mesh).
    dtNavMesh& detourMesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    Aabb bounds_;
};

} // namespace engine
