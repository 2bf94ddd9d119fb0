#pragma once
// Baking the levels' nav meshes: every NavMeshSurface that names a bake, in every scene of the
// content folder, is cut from its level's static colliders and written to
// content/navmesh/<bake>.navmesh. `sniper --bake-navmesh` (scripts/bake-navmesh.sh) runs it
// after level geometry changes; a content test fails while a bake no longer matches.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct NavMeshBakeReport {
    /// One line per bake written: name, polygons, bytes.
    std::vector<std::string> baked;
    /// One line per surface that could not be baked, naming it and why.
    std::vector<std::string> errors;
};

/// Bakes every scene's surfaces (the same level gives the same bytes, so unchanged levels
/// leave their files as they were).
NavMeshBakeReport BakeNavMeshes(const std::filesystem::path& contentDir);

/// The surfaces whose bake is missing or no longer matches, one line each ("" when all match).
std::vector<std::string> StaleNavMeshBakes(const std::filesystem::path& contentDir);

} // namespace app
