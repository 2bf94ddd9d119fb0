#pragma once
// The walkable ground of one level: a behaviour on the level's root whose nav mesh covers the
// static colliders under it (see NavMeshGeometry::FromStaticColliders for which count).
//
//   {"type": "NavMeshSurface", "bake": "Level_01"}       (content/navmesh/Level_01.navmesh)
//   {"type": "NavMeshSurface", "settings": {"cellSize": 0.5}, "layerMask": -5}
//
// The mesh is ready before the first frame of the level's behaviours: the surface's Start
// makes it, and an agent that asks earlier makes it then. With a `bake` it is loaded from
// that asset (see NavMeshBake.h; `sniper --bake-navmesh` writes them, a content test checks
// they match their levels); without one, or when the named bake is missing, it is built from
// the colliders there and then, which for a whole level costs far more than a frame (one log
// line says so). The mesh is the level as it was when the mesh was made: colliders switched
// on or off later do not change it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/Layers.h"

namespace engine {

class NavMesh;

class NavMeshSurface : public Behaviour {
public:
    NavMeshSettings settings;
    /// Collider layers the mesh is cut from.
    std::int32_t layerMask = kAllLayers;
    /// Name of this level's baked mesh (an asset of World::assets()); "" for none.
    std::string bake;

    static void Fields(FieldSet<NavMeshSurface>& f) {
        f("settings", &NavMeshSurface::settings)("layerMask", &NavMeshSurface::layerMask)("bake", &NavMeshSurface::bake);
    }

    /// The named bake, or nullptr.
    std::shared_ptr<const NavMeshBake> FindBake() const;
    /// The mesh, made on first call; null when it cannot be made (logged once, naming the
    /// surface and the reason). Agents keep a share of it, so it outlives the surface.
    const std::shared_ptr<const NavMesh>& navMesh();
    /// Drops the mesh so that the next call makes it again from the colliders there now
    /// (ignoring the bake).
    void Rebuild();

    /// The surface an object walks on: the nearest one among its ancestors, else the active
    /// surface whose mesh bounds hold its position on the ground plane; nullptr if none.
    static NavMeshSurface* For(const GameObject& object);

protected:
    void Start() override;

private:
    std::shared_ptr<const NavMesh> mesh_;
    bool tried_ = false;
    bool ignoreBake_ = false;
};

} // namespace engine
