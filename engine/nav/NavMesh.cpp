/*
 * Wraps one Detour tile and answers walking questions about it: nearest point, path, straight
 * walk, random point and height. FromData checks the bytes, copies them into a Detour mesh and
 * attaches one query object with a default filter. Positional queries first snap their start
 * through FindNearest, and the polygon found there seeds the Detour search. The query object keeps
 * search state even though the methods are const, so two threads must not query one mesh at the
 * same time.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Random.h"

namespace engine {

namespace {

/// Search nodes of the shared query: enough for a path across a whole level.
constexpr int kQueryNodes = 4096;
/// Polygons and corners of one path.
constexpr int kMaxPathPolygons = 512;

/// A straight walk stops this short of the edge that cut it off, metres.
constexpr float kEdgeMargin = 0.05f;

} // namespace

// Sums full 3D distances, climbs included; with no corner or just one the loop never runs and the
// length is 0.
float NavMeshPath::length() const {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) total += math::Distance(corners[i - 1], corners[i]);
    return total;
}

// Looks at the header alone, so an empty answer does not promise that the rest of the tile is
// sound. The size test must come first, because the memcpy reads a whole header.
std::string NavMesh::CheckData(const std::vector<std::uint8_t>& data) {
    if (data.size() < sizeof(dtMeshHeader)) return "nav mesh data is too short to be a tile";
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC) return "nav mesh data is not a Detour tile";
    if (header.version != DT_NAVMESH_VERSION) return "nav mesh data was made by another Detour version: bake it again";
    return {};
}

Result<std::shared_ptr<NavMesh>> NavMesh::FromData(const std::vector<std::uint8_t>& data) {
    using Out = Result<std::shared_ptr<NavMesh>>;
    if (std::string problem = CheckData(data); !problem.empty()) return Out::Failure(problem);
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);

    std::shared_ptr<NavMesh> mesh(new NavMesh());
    mesh->mesh_ = dtAllocNavMesh();
    mesh->query_ = dtAllocNavMeshQuery();
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    // Returning here destroys `mesh` with one or both pointers possibly null, which the Detour
    // free functions accept. The copy has no owner yet, so it is freed by hand.
    if (!mesh->mesh_ || !mesh->query_ || !copy) {
        dtFree(copy);
        return Out::Failure("out of memory for the nav mesh");
    }
    std::memcpy(copy, data.data(), data.size());
    // The mesh owns the copy from here (DT_TILE_FREE_DATA), even when init fails.
    if (dtStatusFailed(mesh->mesh_->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA)))
        return Out::Failure("nav mesh data is damaged");
    // The query keeps a pointer to the mesh, so the mesh has to be initialised before it and must
    // outlive it.
    if (dtStatusFailed(mesh->query_->init(mesh->mesh_, kQueryNodes))) return Out::Failure("out of memory for nav queries");
    mesh->filter_ = std::make_unique<dtQueryFilter>();
    mesh->bounds_.min = Vec3(header.bmin[0], header.bmin[1], header.bmin[2]);
    mesh->bounds_.max = Vec3(header.bmax[0], header.bmax[1], header.bmax[2]);
    return mesh;
}

// The query goes first because it refers to the mesh; freeing the mesh also frees the tile copy it
// owns.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// The single-tile init puts the whole level into tile 0, so its count is the total.
int NavMesh::polygonCount() const {
    const dtNavMesh& m = *mesh_;
    const dtMeshTile* tile = m.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

// The extents are half sizes: by default the box reaches 4 m to each side and 2 m up and down.
// Detour reports success even when the box holds no polygon, so a zero `ref` is what tells a miss.
std::optional<NavMeshPoint> NavMesh::FindNearest(const Vec3& point, float horizontalReach) const {
    const float extents[3] = {horizontalReach, kVerticalReach, horizontalReach};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, filter_.get(), &ref, nearest)) || ref == 0)
        return std::nullopt;
    return NavMeshPoint{Vec3(nearest[0], nearest[1], nearest[2]), ref};
}

// Finds a chain of polygons between the two snapped ends, then pulls it straight into corners.
// Every early return leaves the path as constructed, Invalid and without corners.
NavMeshPath NavMesh::CalculatePath(const Vec3& from, const Vec3& to) const {
    NavMeshPath path;
    std::optional<NavMeshPoint> start = FindNearest(from);
    std::optional<NavMeshPoint> end = FindNearest(to);
    if (!start || !end) return path;
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    const dtStatus status = query_->findPath(start->polygon, end->polygon, &start->position.x, &end->position.x,
                                             filter_.get(), polys, &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return path;
    Vec3 goal = end->position;
    // When the goal is cut off, findPath still succeeds with a chain to the polygon it got nearest
    // to. A last polygon other than the goal's therefore means Partial, and the goal is moved onto
    // that polygon so that the corners end on the chain.
    const bool reached = polys[count - 1] == end->polygon;
    if (!reached) query_->closestPointOnPoly(polys[count - 1], &end->position.x, &goal.x, nullptr);
    float corners[kMaxPathPolygons * 3];
    int cornerCount = 0;
    query_->findStraightPath(&start->position.x, &goal.x, polys, count, corners, nullptr, nullptr, &cornerCount,
                             kMaxPathPolygons);
    for (int i = 0; i < cornerCount; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return path;
}

bool NavMesh::StraightWalkable(const Vec3& from, const Vec3& to) const {
    std::optional<NavMeshPoint> start = FindNearest(from);
    if (!start) return false;
    float t = 0;
    float normal[3];
    dtPolyRef visited[kMaxPathPolygons];
    int visitedCount = 0;
    if (dtStatusFailed(query_->raycast(start->polygon, &start->position.x, &to.x, filter_.get(), &t, normal, visited,
                                       &visitedCount, kMaxPathPolygons)))
        return false;
    // Detour sets `t` to the fraction of the way at which a wall was hit, and to a huge value when
    // nothing was hit, so 1 or more means the walk got through.
    return t >= 1.0f;
}

std::optional<Vec3> NavMesh::StraightWalkEnd(const Vec3& from, const Vec3& to) const {
    std::optional<NavMeshPoint> start = FindNearest(from);
    if (!start) return std::nullopt;
    const Vec3 wanted(to.x, start->position.y, to.z);
    const Vec3 step = wanted - start->position;
    const float distance = math::Magnitude(step);
    // Leaving here for a zero step also keeps the later division by `distance` from dividing by
    // zero.
    if (distance <= 0) return start->position;
    float t = 0;
    float normal[3];
    dtPolyRef visited[kMaxPathPolygons];
    int visitedCount = 0;
    if (dtStatusFailed(query_->raycast(start->polygon, &start->position.x, &wanted.x, filter_.get(), &t, normal, visited,
                                       &visitedCount, kMaxPathPolygons)) ||
        visitedCount == 0)
        return start->position;
    float reach = distance;
    // With 10 m wanted and a wall at t = 0.4, the walk ends at 4 - 0.05 = 3.95 m. A wall nearer
    // than the margin would give a negative reach, hence the clamp to 0.
    if (t < 1.0f) reach = std::max(0.0f, distance * t - kEdgeMargin);
    Vec3 point = start->position + step * (reach / distance);
    float height = point.y;
    // The ray is flat, so the height comes from the polygon under the end point. The search runs
    // backwards because the end is usually in the last polygon crossed, but the margin may have
    // pulled it into an earlier one.
    for (int i = visitedCount - 1; i >= 0; --i)
        if (dtStatusSucceed(query_->getPolyHeight(visited[i], &point.x, &height))) break;
    point.y = height;
    return point;
}

// Draws nothing from `random` when the centre is off the mesh, otherwise two values, angle before
// distance. Changing that order or number changes what a seeded run produces.
std::optional<Vec3> NavMesh::RandomPointAround(const Vec3& center, float radius, Random& random) const {
    std::optional<NavMeshPoint> start = FindNearest(center);
    if (!start) return std::nullopt;
    // Uniform in the disc, then cut back to where a straight walk from the centre meets an edge:
    // the point is always reachable and never farther than `radius`.
    const float angle = random.Range(0.0f, 2 * math::kPi);
    // The square root spreads points evenly over the area: with radius 12, a draw of 0.25 gives 6
    // m, and the inner half of the radius holds just a quarter of the disc. Without it points
    // would crowd the centre.
    const float distance = radius * std::sqrt(random.Value());
    return StraightWalkEnd(start->position, start->position + Vec3(std::cos(angle), 0, std::sin(angle)) * distance);
}

// Gives nothing when the point lies outside the polygon seen from above, or when the polygon
// reference is not valid.
std::optional<float> NavMesh::HeightAt(std::uint32_t polygon, const Vec3& point) const {
    float height = 0;
    if (dtStatusFailed(query_->getPolyHeight(polygon, &point.x, &height))) return std::nullopt;
    return height;
}

} // namespace engine
