/*
 * Ties each navigation component class to the type name under which scene files refer to it, so
 * renaming a string here breaks the files that use the old one.
 */
#include "engine/nav/RegisterComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/nav/AnimalAI.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/WalkToGoal.h"
#include "engine/nav/WaypointMover.h"

namespace engine::nav {

void RegisterComponents(ComponentRegistry& registry) {
    registry.Add<NavMeshSurface>("NavMeshSurface");
    registry.Add<NavMeshAgent>("NavMeshAgent");
    registry.Add<WaypointMover>("WaypointMover");
    registry.Add<WalkToGoal>("WalkToGoal");
    registry.Add<AnimalAI>("AnimalAI");
}

} // namespace engine::nav
