/*
 * Opens each scene of the content folder in a host of its own and hands every surface that names a
 * bake, with its geometry and a fingerprint of geometry and settings, to a callback. Baking builds
 * the mesh data and writes it with that fingerprint; the stale check compares the stored
 * fingerprint with a fresh one and builds nothing. Both go through the same walk, so they cover
 * the same surfaces and compute fingerprints alike.
 */
#include "app/NavMeshBaking.h"

#include <fmt/format.h>

#include "app/GameHost.h"
#include "engine/core/ContentFiles.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/store/MemoryStore.h"

namespace app {

namespace {

/// The scene names of the content folder (scene parts, "Name.part.json", are not scenes).
std::vector<std::string> SceneNames(const std::filesystem::path& contentDir) {
    std::vector<std::string> names;
    // stem() drops only the last extension: "Name.part.json" leaves "Name.part", whose dot rules
    // it out, while "Name.json" leaves "Name".
    for (const auto& file : engine::FilesIn(contentDir / "scenes", ".json"))
        if (file.stem().string().find('.') == std::string::npos) names.push_back(file.stem().string());
    return names;
}

/// Calls `visit(surface, geometry, fingerprint)` for every surface that names a bake.
template <class Visit>
void ForEachBakedSurface(const std::filesystem::path& contentDir, Visit&& visit) {
    HostOptions options;
    options.contentDir = contentDir;
    for (const std::string& scene : SceneNames(contentDir)) {
        // The host lives for one pass of the loop, so the surface and geometry given to `visit`
        // must not be kept after it returns; the callbacks below copy what they need into strings.
        GameHost host(options, std::make_unique<engine::MemoryStore>());
        host.OpenScene(scene);
        for (engine::NavMeshSurface* surface : host.world().FindObjectsOfType<engine::NavMeshSurface>(true)) {
            if (surface->bake.empty()) continue;
            const engine::NavMeshGeometry geometry =
                engine::NavMeshGeometry::FromStaticColliders(surface->gameObject(), surface->layerMask);
            visit(*surface, geometry, geometry.Fingerprint(surface->settings));
        }
    }
}

} // namespace

NavMeshBakeReport BakeNavMeshes(const std::filesystem::path& contentDir) {
    NavMeshBakeReport report;
    ForEachBakedSurface(contentDir, [&](engine::NavMeshSurface& surface, const engine::NavMeshGeometry& geometry,
                                        std::uint64_t fingerprint) {
        const std::string where = engine::PathOf(surface.gameObject());
        // An error here or below ends only this surface's turn; the walk goes on, so one run
        // reports every surface that fails.
        engine::Result<std::vector<std::uint8_t>> tile = engine::BuildNavMeshData(geometry, surface.settings);
        if (!tile) {
            report.errors.push_back(fmt::format("{}: {}", where, tile.error()));
            return;
        }
        // The fresh data is loaded as a mesh before anything is written, so data that cannot be
        // loaded never reaches the file. The mesh also supplies the polygon count for the report.
        engine::Result<std::shared_ptr<engine::NavMesh>> mesh = engine::NavMesh::FromData(tile.value());
        if (!mesh) {
            report.errors.push_back(fmt::format("{}: {}", where, mesh.error()));
            return;
        }
        engine::NavMeshBake bake;
        bake.name = surface.bake;
        bake.fingerprint = fingerprint;
        // The tile is moved out here, so this must come after the load above, and the byte count
        // below is read from `bake.tile`.
        bake.tile = std::move(tile.value());
        const std::filesystem::path file = contentDir / "navmesh" / (surface.bake + ".navmesh");
        if (std::string error = engine::WriteNavMeshBake(bake, file); !error.empty()) {
            report.errors.push_back(error);
            return;
        }
        report.baked.push_back(fmt::format("{} ({}): {} polygons, {} bytes", surface.bake, where,
                                           mesh.value()->polygonCount(), bake.tile.size()));
    });
    return report;
}

// The list is empty when every bake matches. Only fingerprints are compared, so a change to the
// mesh builder alone does not show up here.
std::vector<std::string> StaleNavMeshBakes(const std::filesystem::path& contentDir) {
    std::vector<std::string> stale;
    ForEachBakedSurface(contentDir, [&](engine::NavMeshSurface& surface, const engine::NavMeshGeometry&,
                                        std::uint64_t fingerprint) {
        std::shared_ptr<const engine::NavMeshBake> bake = surface.FindBake();
        const std::string where = engine::PathOf(surface.gameObject());
        if (!bake)
            stale.push_back(fmt::format("{}: no bake \"{}\" in content/navmesh", where, surface.bake));
        else if (bake->fingerprint != fingerprint)
            stale.push_back(fmt::format("{}: bake \"{}\" no longer matches the level", where, surface.bake));
    });
    return stale;
}

} // namespace app
