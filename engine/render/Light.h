#pragma once
// A directional light: parallel rays along its object's +Z (the sun). The first enabled light
// in scene order lights the frame; with none, surfaces get the ambient light only.

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

namespace engine {

class Light : public Renderable {
public:
    Color color = Color::White();
    /// Multiplies the colour; typical 1.
    float intensity = 1;

    void Collect(FrameBuilder& frame) override;

    static void Fields(FieldSet<Light>& f) { f("color", &Light::color)("intensity", &Light::intensity, FieldRange::AtLeast(0)); }
};

} // namespace engine
