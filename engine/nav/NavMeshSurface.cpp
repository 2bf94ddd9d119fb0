/*
 * Supplies a level's nav mesh on demand, preferring a named bake and otherwise building from the
 * colliders below the object. Start only triggers navMesh, which does the work once and keeps the
 * outcome, whether mesh or failure, until Rebuild clears it. For picks the surface for an object
 * and may itself cause meshes to be made.
 */
#include "engine/nav/NavMeshSurface.h"

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

void NavMeshSurface::Start() { navMesh(); }

const std::shared_ptr<const NavMesh>& NavMeshSurface::navMesh() {
    // A failed attempt is remembered too, so callers asking again do not repeat a costly build or
    // its log line.
    if (mesh_ || tried_) return mesh_;
    tried_ = true;
    const std::string where = PathOf(gameObject());
    std::string why = "no bake";
    if (!bake.empty() && !ignoreBake_) {
        if (std::shared_ptr<const NavMeshBake> baked = FindBake()) {
            Result<std::shared_ptr<NavMesh>> loaded = baked->Mesh();
            if (loaded) {
                mesh_ = loaded.value();
                return mesh_;
            }
            why = fmt::format("bake \"{}\" unusable: {}", bake, loaded.error());
        } else {
            why = fmt::format("no bake \"{}\"", bake);
        }
    }
    const NavMeshGeometry geometry = NavMeshGeometry::FromStaticColliders(gameObject(), layerMask);
    Result<std::vector<std::uint8_t>> data = BuildNavMeshData(geometry, settings);
    if (!data) {
        world().log().Write(fmt::format("{}: no nav mesh: {}", where, data.error()));
        return mesh_;
    }
    Result<std::shared_ptr<NavMesh>> built = NavMesh::FromData(data.value());
    if (!built) {
        world().log().Write(fmt::format("{}: no nav mesh: {}", where, built.error()));
        return mesh_;
    }
    mesh_ = built.value();
    // After Rebuild, building is what was asked for, so only an unplanned build is logged.
    if (!ignoreBake_) world().log().Write(fmt::format("{}: nav mesh built at load ({})", where, why));
    return mesh_;
}

std::shared_ptr<const NavMeshBake> NavMeshSurface::FindBake() const {
    return bake.empty() ? nullptr : world().assets().Find<NavMeshBake>(bake);
}

void NavMeshSurface::Rebuild() {
    // Nothing is built here; the next navMesh call does that. Holders of the old pointer keep the
    // old mesh.
    mesh_.reset();
    tried_ = false;
    ignoreBake_ = true;
}

NavMeshSurface* NavMeshSurface::For(const GameObject& object) {
    if (NavMeshSurface* own = object.GetComponentInParent<NavMeshSurface>(); own && own->isActiveAndEnabled()) return own;
    const Vec3 p = object.transform().position();
    for (NavMeshSurface* surface : object.world().FindObjectsOfType<NavMeshSurface>()) {
        // Height is ignored, so where bounds overlap on the ground plane the first surface found
        // wins.
        const std::shared_ptr<const NavMesh>& mesh = surface->navMesh();
        if (!mesh) continue;
        const Aabb& b = mesh->bounds();
        if (p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z) return surface;
    }
    return nullptr;
}

} // namespace engine
