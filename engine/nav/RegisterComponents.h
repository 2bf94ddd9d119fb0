#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace engine::nav {

/// Registers the navigation components ("NavMeshSurface", "NavMeshAgent", ...) for scene
/// files.
void RegisterComponents(ComponentRegistry& registry);

} // namespace engine::nav
