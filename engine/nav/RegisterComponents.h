#pragma once

namespace engine::nav {

/// Registers the navigation components ("NavMeshSurface", "NavMeshAgent", ...) for scene
/// files. Call once at start-up, before loading content.
void RegisterComponents();

} // namespace engine::nav
