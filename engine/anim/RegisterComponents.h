#pragma once

namespace engine::anim {

/// Registers the animation components ("Animation", "Animator") for scene files. Call once at
/// start-up, before loading content.
void RegisterComponents();

} // namespace engine::anim
