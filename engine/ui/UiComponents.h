#pragma once
// Registers the interface components by name for scene files: "Canvas", "RectTransform",
// "Image", "Text", "Button", "Slider", "TouchArea". Call once at start-up.

namespace engine::ui {

void RegisterComponents();

} // namespace engine::ui
