#include "engine/nav/RegisterComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine::nav {

void RegisterComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    registry.Add<NavMeshSurface>("NavMeshSurface");
    registry.Add<NavMeshAgent>("NavMeshAgent");
}

} // namespace engine::nav
