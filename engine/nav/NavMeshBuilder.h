#pragma once
// Cuts a nav mesh out of level geometry with Recast: voxelise the triangles, keep the spans a
// walker of the settings' size can stand on, erode them by its radius, split them into regions
// and trace those into convex polygons with a detail mesh for heights. The result is the
// serialised data of one Detour tile (see NavMesh::FromData, NavMeshBake).

#include <cstdint>
#include <vector>

#include "engine/core/Result.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

/// Fails, saying why, when the settings are out of range, the geometry is empty or holds no
/// walkable ground, or Recast runs out of room.
Result<std::vector<std::uint8_t>> BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshSettings& settings);

} // namespace engine
