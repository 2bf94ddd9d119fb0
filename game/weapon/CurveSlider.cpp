/*
 * Each frame turns a zoom value into the fill of an arc and the angle of a knob, reading a linked
 * slider first.
 */
#include "game/weapon/CurveSlider.h"

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace game {

void CurveSlider::Fields(engine::FieldSet<CurveSlider>& f) {
    f("_Bar", &CurveSlider::_Bar, engine::FieldFlags::Required)("button", &CurveSlider::button, engine::FieldFlags::Required)(
        "_ScopeValue", &CurveSlider::_ScopeValue)("source", &CurveSlider::source);
}

void CurveSlider::Update() {
    if (source) {
        const float range = source->maxValue() - source->minValue();
        // A slider from 10 to 60 standing at 35 gives 25 / 50 * 100 = 50; an empty range gives 0
        // instead of a division by zero.
        _ScopeValue = range > 0 ? (source->value() - source->minValue()) / range * 100 : 0;
    }
    ZoomControl(_ScopeValue);
}

void CurveSlider::ZoomControl(float ScopeValue) {
    // For 50, v is 0.25: a quarter fill and a knob at -90 degrees.
    const float v = ScopeValue / 100 * 180 / 360;  // 100 is half the circle
    if (_Bar) _Bar->SetFillAmount(v);
    if (button) button->transform().SetLocalEulerAngles({0, 0, -(v * 360)});
}

} // namespace game
