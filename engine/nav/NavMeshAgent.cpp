/*
 * Walks an object along a nav mesh by keeping a Detour corridor, the chain of polygons from its
 * feet to its goal. Attach finds the mesh and places the corridor, Plan fills it with a path, and
 * Update steers towards the next corner and writes the result back to the transform. `placed_`
 * remembers the last position written, so FollowObject can tell when something else moved the
 * object. Attach drops the corridor's path, so callers that still want a destination plan again
 * after it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include <fmt/format.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

namespace {

/// Polygons one corridor holds: a path across a whole level.
constexpr int kCorridorPolygons = 256;
/// Corners looked ahead each step (the rest of the path is measured in a straight line).
constexpr int kLookAheadCorners = 8;
/// How far the object may be moved by something else before the agent takes up its place.
constexpr float kMovedBySomethingElse = 1e-3f;

// Distances, steering and facing are worked out without height; the mesh supplies the height when
// the corridor moves.
Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

} // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) { corridor_->init(kCorridorPolygons); }

// Defined here because the header only forward-declares dtPathCorridor, and the unique_ptr needs
// the complete type to delete it.
NavMeshAgent::~NavMeshAgent() = default;

// Snaps the object to the nearest mesh point and starts a fresh corridor there. The mesh is looked
// up once and then kept; being off it is logged only the first time, however often Attach is
// retried.
bool NavMeshAgent::Attach() {
    if (!mesh_) {
        NavMeshSurface* surface = NavMeshSurface::For(gameObject());
        if (surface) mesh_ = surface->navMesh();
    }
    std::optional<NavMeshPoint> here;
    if (mesh_) here = mesh_->FindNearest(transform().position());
    if (!here) {
        onMesh_ = false;
        if (!reportedOffMesh_)
            world().log().Write(fmt::format("{}: NavMeshAgent is not on a nav mesh", PathOf(gameObject())));
        reportedOffMesh_ = true;
        return false;
    }
    corridor_->reset(here->polygon, &here->position.x);
    transform().SetPosition(here->position);
    // Must match the position just set, or the next FollowObject would take this snap for an
    // outside move.
    placed_ = here->position;
    onMesh_ = true;
    return true;
}

// Needs a mesh and a corridor placed by Attach. The old path is cleared first, so each failing
// return leaves no path and an Invalid status.
bool NavMeshAgent::Plan() {
    hasPath_ = false;
    status_ = NavPathStatus::Invalid;
    std::optional<NavMeshPoint> end = mesh_->FindNearest(destination_);
    if (!end) return false;
    dtNavMeshQuery& query = mesh_->query();
    dtPolyRef polys[kCorridorPolygons];
    int count = 0;
    const dtStatus found = query.findPath(corridor_->getFirstPoly(), end->polygon, corridor_->getPos(), &end->position.x,
                                          &mesh_->filter(), polys, &count, kCorridorPolygons);
    if (dtStatusFailed(found) || count == 0) return false;
    Vec3 goal = end->position;
    const bool reached = polys[count - 1] == end->polygon;
    if (!reached) query.closestPointOnPoly(polys[count - 1], &end->position.x, &goal.x, nullptr);
    // The corridor takes a path only from the polygon it stands in, which is why the search began
    // at its first polygon.
    corridor_->setCorridor(&goal.x, polys, count);
    status_ = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    hasPath_ = true;
    float corners[kLookAheadCorners * 3];
    unsigned char flags[kLookAheadCorners];
    dtPolyRef cornerPolys[kLookAheadCorners];
    // Measures the path at once, so remainingDistance and hasArrived are right before the next
    // Update.
    const int n = corridor_->findCorners(corners, flags, cornerPolys, kLookAheadCorners, &query, &mesh_->filter());
    remaining_ = Remaining(corners, n, placed_);
    return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    // Stored before anything can fail, so an agent that is off the mesh now plans for it when
    // OnEnable later attaches it.
    destination_ = target;
    wantsDestination_ = true;
    if (!onMesh_ && !Attach()) {
        hasPath_ = false;
        status_ = NavPathStatus::Invalid;
        return false;
    }
    FollowObject();
    return Plan();
}

void NavMeshAgent::ResetPath() {
    wantsDestination_ = false;
    hasPath_ = false;
    status_ = NavPathStatus::Invalid;
    velocity_ = Vec3(0);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!mesh_ && !Attach()) return false;
    // Tested before the object is moved, so a position off the mesh is refused without taking the
    // object there.
    if (!mesh_->FindNearest(position)) return false;
    transform().SetPosition(position);
    velocity_ = Vec3(0);
    // Attach reads the transform, so the new position had to be set first; it then snaps the
    // object onto the mesh.
    if (!Attach()) return false;
    if (wantsDestination_) Plan();
    return true;
}

void NavMeshAgent::FollowObject() {
    if (!onMesh_) return;
    const Vec3 here = transform().position();
    // Differences up to a millimetre are ignored; reacting to them would reset the corridor and
    // plan again for mere rounding.
    if (math::Distance(here, placed_) <= kMovedBySomethingElse) return;
    if (Attach() && wantsDestination_) Plan();
}

void NavMeshAgent::OnEnable() {
    if (!onMesh_) {
        if (!Attach()) return;
        if (wantsDestination_) Plan();
    } else {
        FollowObject();
    }
}

// Only the speed is dropped; path and destination stay, so once enabled it accelerates again from
// standing.
void NavMeshAgent::OnDisable() { velocity_ = Vec3(0); }

// Adds up the flat distance from `from` through the corners. A full buffer of 8 may stop short of
// the goal, so the line from the last corner to the corridor's target is added; it is 0 when that
// corner is the target.
float NavMeshAgent::Remaining(const float* corners, int count, const Vec3& from) const {
    if (count == 0) return 0;
    float total = math::Distance(Flat(from), Flat(Vec3(corners[0], corners[1], corners[2])));
    for (int i = 1; i < count; ++i) {
        const Vec3 a(corners[i * 3 - 3], corners[i * 3 - 2], corners[i * 3 - 1]);
        const Vec3 b(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        total += math::Distance(Flat(a), Flat(b));
    }
    // Past the corners looked at, the rest is taken as straight.
    if (count == kLookAheadCorners) {
        const float* last = corners + (count - 1) * 3;
        const float* end = corridor_->getTarget();
        total += math::Distance(Flat(Vec3(last[0], last[1], last[2])), Flat(Vec3(end[0], end[1], end[2])));
    }
    return total;
}

void NavMeshAgent::Update() {
    if (!onMesh_) return;
    FollowObject();
    const float dt = world().time().deltaTime();
    // A paused frame stops here, after outside moves were taken up; `dt` also divides the step
    // further down, so it must be above 0.
    if (!hasPath_ || dt <= 0) return;

    dtNavMeshQuery& query = mesh_->query();
    float corners[kLookAheadCorners * 3];
    unsigned char flags[kLookAheadCorners];
    dtPolyRef cornerPolys[kLookAheadCorners];
    const int n = corridor_->findCorners(corners, flags, cornerPolys, kLookAheadCorners, &query, &mesh_->filter());
    const Vec3 position(corridor_->getPos()[0], corridor_->getPos()[1], corridor_->getPos()[2]);
    remaining_ = Remaining(corners, n, position);
    const float toStop = remaining_ - stoppingDistance;
    if (n == 0 || toStop <= kArrivalSlack) {
        velocity_ = Vec3(0);
        return;
    }

    const Vec3 direction = math::Normalized(Flat(Vec3(corners[0], corners[1], corners[2]) - position));
    float wanted = speed;
    // The highest speed from which it can still stop in `toStop` metres. At acceleration 8 with 1
    // m left that is sqrt(16) = 4 m/s, so a top speed of 3.5 starts to fall about 0.77 m before
    // the stop. The return above keeps `toStop` positive.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * acceleration * toStop));
    const Vec3 steer = math::MoveTowards(Flat(velocity_), direction * wanted, acceleration * dt);
    Vec3 step = steer * dt;
    // On the last leg it never passes the stopping point, however coarse the frame.
    const bool lastLeg = (flags[0] & DT_STRAIGHTPATH_END) != 0;
    const float stepLength = math::Magnitude(step);
    if (lastLeg && stepLength > toStop) step *= toStop / stepLength;

    const Vec3 wantedPosition = position + step;
    // Detour keeps the move on the mesh and slides it along walls, so the agent may end up
    // somewhere other than `wantedPosition`.
    corridor_->movePosition(&wantedPosition.x, &query, &mesh_->filter());
    const Vec3 moved(corridor_->getPos()[0], corridor_->getPos()[1], corridor_->getPos()[2]);
    // Taken from the real movement, so an agent pressed against a wall loses its speed instead of
    // building it up.
    velocity_ = (moved - position) / dt;
    transform().SetPosition(moved);
    placed_ = moved;
    // An estimate for this frame, so that arrival shows at once; the next Update measures the path
    // anew.
    remaining_ = std::max(0.0f, remaining_ - math::Distance(Flat(moved), Flat(position)));
    if (hasArrived()) velocity_ = Vec3(0);

    // A direction this close to zero gives no usable facing, so a standing agent keeps its
    // rotation.
    if (angularSpeed > 0 && math::Magnitude(Flat(velocity_)) > 1e-3f) {
        const Quat facing = math::LookRotation(Flat(velocity_));
        transform().SetRotation(math::RotateTowards(transform().rotation(), facing, angularSpeed * dt));
    }
}

} // namespace engine
