/*
 * Turns world-space triangles into the bytes of one Detour tile in a single pass. BuildNavMeshData
 * checks the settings, converts metres into whole cells, then runs the Recast stages in a fixed
 * order, each working on the result of the one before. A stage that fails ends the build with a
 * reason. The Recast objects sit in unique_ptrs that call the library's own free functions, so an
 * early return releases what was allocated so far.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include <fmt/format.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace engine {

namespace {

// The free function is a template argument rather than a stored pointer, so the deleter has no
// state and each kind of Recast object is tied to its matching free call.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

/// Voxelises the triangles; false when the field ran out of memory. Recast reports that from 1.5.1
/// on; the older copy of it the browser build compiles returns nothing (and never fails there but
/// by running out of memory altogether).
template <class... Args>
bool RasterizeTriangles(Args&&... args) {
    // decltype only inspects the call's return type without running it. The condition depends on
    // the template arguments, so the branch not taken is never instantiated and need not compile
    // against the Recast in use.
    if constexpr (std::is_void_v<decltype(rcRasterizeTriangles(std::forward<Args>(args)...))>) {
        rcRasterizeTriangles(std::forward<Args>(args)...);
        return true;
    } else {
        return rcRasterizeTriangles(std::forward<Args>(args)...);
    }
}

/// Every polygon is plain ground: one area, one flag that the agents' filter includes.
constexpr unsigned short kWalkableFlag = 1;

// Returns the first problem found, or an empty string when all settings pass. The tests are
// negated ranges so that a NaN, which fails every comparison, is rejected too.
std::string CheckSettings(const NavMeshSettings& s) {
    if (!(s.cellSize >= 0.05f && s.cellSize <= 5)) return fmt::format("cellSize {} is outside 0.05..5", s.cellSize);
    if (!(s.cellHeight >= 0.02f && s.cellHeight <= 2)) return fmt::format("cellHeight {} is outside 0.02..2", s.cellHeight);
    if (!(s.agentHeight > 0)) return fmt::format("agentHeight {} must be above 0", s.agentHeight);
    if (!(s.agentRadius >= 0)) return fmt::format("agentRadius {} must not be negative", s.agentRadius);
    if (!(s.agentMaxClimb >= 0)) return fmt::format("agentMaxClimb {} must not be negative", s.agentMaxClimb);
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        return fmt::format("agentMaxSlope {} is outside 0..90", s.agentMaxSlope);
    return {};
}

} // namespace

Result<std::vector<std::uint8_t>> BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    using Out = Result<std::vector<std::uint8_t>>;
    if (std::string problem = CheckSettings(settings); !problem.empty()) return Out::Failure(problem);
    if (geometry.empty()) return Out::Failure("no static colliders to build a nav mesh from");

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding to cells errs towards the
    // stricter walker. With the default settings a radius of 0.4 m over 0.3 m cells is 1.33, which
    // becomes 2 cells, or 0.6 m of clearance.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Recast wants this length in cells: 12 m is 24 cells at a cellSize of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count cells, not square metres, so their real extent changes with cellSize: 64
    // cells of 0.3 m cover 5.76 square metres. Isolated regions below this are dropped; regions
    // below the merge size are joined to neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // A sample distance below 0.9 crashes this Recast's detail pass: keep it at several cells.
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;

    const Aabb box = geometry.bounds();
    for (int i = 0; i < 3; ++i) {
        cfg.bmin[i] = box.min[i];
        cfg.bmax[i] = box.max[i];
    }
    // Room overhead for walkers on the highest surface.
    cfg.bmax[1] += settings.agentHeight;
    // Needs the final bounds and cell size. Width and height are the x and z cell counts; the
    // vertical extent does not enter.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits because two large int counts could overflow. A level of 1200
    // x 1200 m at 0.3 m is 4000 x 4000 cells, exactly the limit, and still passes.
    if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000)
        return Out::Failure(fmt::format("the level is {:.0f} x {:.0f} m: too large for cells of {} m", box.size().x,
                                        box.size().z, cfg.cs));

    rcContext context(false);
    // Recast reads the vertices in place as a flat float array, which relies on Vec3 being three
    // tightly packed floats. The geometry must stay unchanged until voxelising is done.
    const float* verts = &geometry.vertices[0].x;
    const int vertCount = static_cast<int>(geometry.vertices.size());
    const int* tris = reinterpret_cast<const int*>(geometry.indices.data());
    const int triCount = static_cast<int>(geometry.triangleCount());

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Out::Failure("out of memory for the voxel field");
    // Areas start at 0, Recast's unwalkable area, and the next call marks only triangles within
    // the slope limit. Steep ones are voxelised all the same, so walls still block.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), 0);
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount, areas.data());
    if (!RasterizeTriangles(&context, verts, vertCount, tris, areas.data(), triCount, *solid, cfg.walkableClimb))
        return Out::Failure("could not voxelise the geometry");

    // This filter can make spans walkable again, such as kerbs within the climb height, so it has
    // to run before the ledge filter or it would undo that one's work.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return Out::Failure("out of memory for the walkable field");
    // The compact field stands on its own from here, so the voxel field is freed now to lower peak
    // memory in the later stages.
    solid.reset();
    // Shrinking the area by the radius before regions are cut lets a path treat the walker as a
    // point.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) return Out::Failure("could not erode the walkable area");
    // Watershed regions give the best polygons for open fields; a bake can afford them.
    if (!rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Out::Failure("could not split the walkable area into regions");

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Out::Failure("could not trace the walkable regions");
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys))
        return Out::Failure("could not build the polygons");
    if (polys->npolys == 0) return Out::Failure("the geometry has no ground a walker of these settings can stand on");
    // Polygons store vertex numbers in 16 bits, and 0xffff is reserved to mean no vertex.
    if (polys->nverts >= 0xffff) return Out::Failure("too many polygon vertices for one tile; use larger cells");
    // Heights are sampled from the compact field again here, so it cannot be released once the
    // contours are traced.
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Out::Failure("could not build the height detail");

    // Recast leaves the flags at 0, and a Detour query filter passes only polygons sharing a bit
    // with its include flags, so without this no path could cross them.
    for (int i = 0; i < polys->npolys; ++i) {
        if (polys->areas[i] == RC_WALKABLE_AREA) polys->areas[i] = 0;
        polys->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params;
    // Fields not set below stay zero: no off-mesh links, and a tile at grid position 0, 0.
    std::memset(&params, 0, sizeof params);
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // The polygon vertices are stored as cell offsets from these bounds, so they must come from
    // the same polygon mesh.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Out::Failure("could not pack the nav mesh tile");
    // Detour allocated the buffer, so it is copied out and then released with dtFree rather than
    // delete or free.
    std::vector<std::uint8_t> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

} // namespace engine
