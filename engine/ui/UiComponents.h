#pragma once
// Registers the interface components by name for scene files: "Canvas", "RectTransform",
// "Image", "Text", "Button", "Slider", "TouchArea".

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace engine::ui {

void RegisterComponents(ComponentRegistry& registry);

} // namespace engine::ui
