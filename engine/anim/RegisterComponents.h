#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace engine::anim {

/// Registers the animation components ("Animation", "Animator") for scene files.
void RegisterComponents(ComponentRegistry& registry);

} // namespace engine::anim
