#pragma once
// A nav mesh baked into content: the Detour tile of one level together with the fingerprint of
// the geometry and settings it was cut from. Levels load their bake instead of building at
// load time (a 400 x 400 m level takes a quarter of a second to build, a bake microseconds to
// load); a content check compares fingerprints, so a level edited without baking again shows.
//
// Files: content/navmesh/<name>.navmesh, written by `sniper --bake-navmesh`
// (scripts/bake-navmesh.sh). Layout, little-endian: "NAVB", version (u32), fingerprint
// (u64), tile size (u32), tile bytes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class NavMesh;
class World;

struct NavMeshBake {
    static constexpr const char* kAssetKind = "navMesh";
    static constexpr std::uint32_t kVersion = 1;

    std::string name;
    /// NavMeshGeometry::Fingerprint of what the tile was cut from.
    std::uint64_t fingerprint = 0;
    /// The Detour tile (BuildNavMeshData).
    std::vector<std::uint8_t> tile;

    /// The file's bytes.
    std::vector<std::uint8_t> Serialize() const;
    /// Fails naming what is wrong (magic, version, sizes).
    static Result<NavMeshBake> Parse(std::string name, const std::vector<std::uint8_t>& bytes);

    /// The mesh, made on first use and shared by every surface that names this bake.
    Result<std::shared_ptr<NavMesh>> Mesh() const;

private:
    mutable std::shared_ptr<NavMesh> mesh_;
};

/// Reads `directory`/*.navmesh into World::assets() (named after the file without its
/// extension); returns one error per unreadable or malformed file, naming it.
std::vector<std::string> LoadNavMeshFolder(World& world, const std::filesystem::path& directory);
/// Writes one bake file; returns the error, or "".
std::string WriteNavMeshBake(const NavMeshBake& bake, const std::filesystem::path& file);

} // namespace engine
