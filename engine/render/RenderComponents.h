#pragma once
// Registers the drawing components by name for scene files: "Camera", "Light", "MeshRenderer",
// "LineRenderer", "TrailRenderer", "ParticleSystem", "FocusBlur", "ColorFilter" and
// "RenderSettings" (the scene's sky, fog and ambient light).

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace engine::render {

void RegisterComponents(ComponentRegistry& registry);

} // namespace engine::render
