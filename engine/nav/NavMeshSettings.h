#pragma once
// How a nav mesh is cut from level geometry: the voxel size and the walker it is made for.
// Smaller cells follow obstacles more closely and cost more to build (a 400 x 400 level at
// 0.3 m takes about a quarter of a second, which is why levels ship baked meshes).

#include <cstdint>

#include "engine/core/Fields.h"

namespace engine {

struct NavMeshSettings {
    /// Voxel side on the ground plane, metres.
    float cellSize = 0.3f;
    /// Voxel height, metres; walkers' heights are this precise.
    float cellHeight = 0.1f;
    /// Clearance a walker needs overhead, metres.
    float agentHeight = 1.8f;
    /// Walkers keep this far from walls and drops, metres.
    float agentRadius = 0.4f;
    /// Highest step a walker climbs, metres.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope, degrees.
    float agentMaxSlope = 45;

    static void Fields(FieldSet<NavMeshSettings>& f) {
        f("cellSize", &NavMeshSettings::cellSize, FieldRange::Between(0.05, 10))(
            "cellHeight", &NavMeshSettings::cellHeight, FieldRange::Between(0.02, 10))(
            "agentHeight", &NavMeshSettings::agentHeight, FieldRange::Above(0))(
            "agentRadius", &NavMeshSettings::agentRadius, FieldRange::AtLeast(0))(
            "agentMaxClimb", &NavMeshSettings::agentMaxClimb, FieldRange::AtLeast(0))(
            "agentMaxSlope", &NavMeshSettings::agentMaxSlope, FieldRange::Between(0, 90));
    }
    friend bool operator==(const NavMeshSettings&, const NavMeshSettings&) = default;
};

} // namespace engine
