#pragma once
// A directional light: parallel rays along its object's +Z (the sun). The first enabled light
// in scene order lights the frame; with none, surfaces get the ambient light only. It casts
// shadows over what the main camera sees up to `shadowDistance`, when the world's quality
// settings draw shadows.

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

namespace engine {

class Light : public Renderable {
public:
    Color color = Color::White();
    /// Multiplies the colour; typical 1.
    float intensity = 1;
    /// Whether what stands in the light darkens what lies behind it.
    bool shadows = true;
    /// Share of this light a shadow takes away: 0 none, 1 all of it.
    float shadowStrength = 0.75f;
    /// World units from the camera that shadows reach.
    float shadowDistance = 150;

    void Collect(FrameBuilder& frame) override;

    static void Fields(FieldSet<Light>& f) {
        f("color", &Light::color)("intensity", &Light::intensity, FieldRange::AtLeast(0))("shadows", &Light::shadows)(
            "shadowStrength", &Light::shadowStrength, FieldRange::Between(0, 1))(
            "shadowDistance", &Light::shadowDistance, FieldRange::Above(0));
    }
};

} // namespace engine
