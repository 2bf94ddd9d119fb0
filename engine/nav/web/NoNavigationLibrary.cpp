// Navigation for a build made without the Recast/Detour libraries (the browser build, while no
// wasm build of them can be had): no nav mesh ever loads or builds, so every NavMeshSurface says
// why in the log, and agents find no mesh and stand where they are, as they do off a mesh.
// Everything else (waypoint walkers, the animals' senses, the level's flow) works as usual.

#include <fmt/format.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

// The agent's corridor type is declared by Detour's header; it is never made here.
dtPathCorridor::~dtPathCorridor() = default;

namespace engine {

namespace {
constexpr const char* kNoLibrary = "this build has no navigation library (Recast/Detour)";
} // namespace

float NavMeshPath::length() const {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

Result<std::shared_ptr<NavMesh>> NavMesh::FromData(const std::vector<std::uint8_t>&) {
    return Result<std::shared_ptr<NavMesh>>::Failure(kNoLibrary);
}

std::string NavMesh::CheckData(const std::vector<std::uint8_t>& data) { return data.empty() ? "no tile data" : ""; }

NavMesh::~NavMesh() = default;
int NavMesh::polygonCount() const { return 0; }
std::optional<NavMeshPoint> NavMesh::FindNearest(const Vec3&, float) const { return std::nullopt; }
NavMeshPath NavMesh::CalculatePath(const Vec3&, const Vec3&) const { return {}; }
bool NavMesh::StraightWalkable(const Vec3&, const Vec3&) const { return false; }
std::optional<Vec3> NavMesh::StraightWalkEnd(const Vec3&, const Vec3&) const { return std::nullopt; }
std::optional<Vec3> NavMesh::RandomPointAround(const Vec3&, float, Random&) const { return std::nullopt; }
std::optional<float> NavMesh::HeightAt(std::uint32_t, const Vec3&) const { return std::nullopt; }

Result<std::vector<std::uint8_t>> BuildNavMeshData(const NavMeshGeometry&, const NavMeshSettings&) {
    return Result<std::vector<std::uint8_t>>::Failure(kNoLibrary);
}

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

bool NavMeshAgent::Attach() {
    onMesh_ = false;
    if (!reportedOffMesh_)
        world().log().Write(fmt::format("{}: NavMeshAgent is not on a nav mesh ({})", PathOf(gameObject()), kNoLibrary));
    reportedOffMesh_ = true;
    return false;
}

bool NavMeshAgent::Plan() {
    hasPath_ = false;
    status_ = NavPathStatus::Invalid;
    return false;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    destination_ = target;
    wantsDestination_ = true;
    Attach();
    return Plan();
}

void NavMeshAgent::ResetPath() {
    wantsDestination_ = false;
    hasPath_ = false;
    status_ = NavPathStatus::Invalid;
}

bool NavMeshAgent::Warp(const Vec3&) { return Attach(); }
void NavMeshAgent::OnEnable() { Attach(); }
void NavMeshAgent::OnDisable() { velocity_ = Vec3(0); }
void NavMeshAgent::Update() {}
void NavMeshAgent::FollowObject() {}
float NavMeshAgent::Remaining(const float*, int, const Vec3&) const { return 0; }

} // namespace engine
