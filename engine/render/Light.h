#pragma once
// A light. Directional (the sun): parallel rays along its object's +Z; the first enabled one in
// scene order lights the frame; with none, surfaces get the ambient light only. It casts
// shadows over what the main camera sees up to `shadowDistance`, when the world's quality
// settings draw shadows. Point (a street lamp): light from the object's position, fading to
// nothing at `range`, casting no shadow; the few nearest what the main camera looks at light
// the frame (RenderFrame::pointLights).

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

namespace engine {

class Light : public Renderable {
public:
    enum class Kind { Directional, Point };
    /// In scene files: 0 directional, 1 point.
    Kind kind = Kind::Directional;
    Color color = Color::White();
    /// Multiplies the colour; typical 1.
    float intensity = 1;
    /// Whether what stands in the light darkens what lies behind it.
    bool shadows = true;
    /// Share of this light a shadow takes away: 0 none, 1 all of it.
    float shadowStrength = 0.75f;
    /// World units from the camera that shadows reach.
    float shadowDistance = 150;
    /// Point lights: world units from the light at which it has faded to nothing.
    float range = 10;

    void Collect(FrameBuilder& frame) override;

    static void Fields(FieldSet<Light>& f) {
        f("kind", &Light::kind, FieldRange::Between(0, 1))("color", &Light::color)(
            "intensity", &Light::intensity, FieldRange::AtLeast(0))("range", &Light::range, FieldRange::Above(0))(
            "shadows", &Light::shadows)(
            "shadowStrength", &Light::shadowStrength, FieldRange::Between(0, 1))(
            "shadowDistance", &Light::shadowDistance, FieldRange::Above(0));
    }
};

} // namespace engine
