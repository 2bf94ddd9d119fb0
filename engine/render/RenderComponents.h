#pragma once
// Registers the drawing components by name for scene files: "Camera", "Light", "MeshRenderer",
// "LineRenderer", "TrailRenderer", "ParticleSystem", "FocusBlur", "ColorFilter" and
// "RenderSettings" (the scene's sky, fog and ambient light). Call once at start-up.

namespace engine::render {

void RegisterComponents();

} // namespace engine::render
