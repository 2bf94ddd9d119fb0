#pragma once
// The scope's curved zoom gauge: a radial fill and a knob turned by one value, 0 to 100. A value
// of 100 fills half the circle and turns the knob by -180 degrees. The value is scene data: set
// in place, or taken every frame from a slider (the zoom slider) when one is given.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
} // namespace engine

namespace game {

class CurveSlider : public engine::Behaviour {
public:
    /// The gauge's arc, a radially filled image.
    engine::Ref<engine::Image> _Bar;
    /// The gauge's knob.
    engine::Ref<engine::RectTransform> button;
    /// The value shown, 0 to 100.
    float _ScopeValue = 0;
    /// When set, _ScopeValue follows this slider: 0 at its minimum, 100 at its maximum.
    engine::Ref<engine::Slider> source;

    /// Redraws the gauge for `ScopeValue` (0 to 100).
    void ZoomControl(float ScopeValue);

    static void Fields(engine::FieldSet<CurveSlider>& f);

protected:
    void Update() override;
};

} // namespace game
