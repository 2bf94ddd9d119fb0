#pragma once
// The all-hits ray cast. It visits the broadphase entries along the whole ray through Bullet's
// own broadphase ray walk (the one btCollisionWorld::rayTest uses), so hits come in Bullet's
// order, which is not by distance: first the colliders in the tree of moving objects (bodies
// that moved in the last two steps, and colliders added or moved since), then those in the tree
// of resting objects, each tree walked depth first, second child before first. Shapes are tested
// as in RayShapeTest.h. Callers that need distance order sort the hits.

#include <vector>

#include "engine/physics/RayQuery.h"

class btBroadphaseInterface;

namespace engine {

/// Appends every collider along `ray` (unit direction) to `hits`, one hit per collider (its
/// nearest point), in Bullet's broadphase order.
void CastAllHits(btBroadphaseInterface& broadphase, const Ray& ray, std::vector<RayHit>& hits);

} // namespace engine
