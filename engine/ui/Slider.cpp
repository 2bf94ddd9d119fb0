/*
 * Keeps a value inside a range and mirrors it in the anchors of the fill and handle. Setters, key
 * steps and pointer input end in Set, which constrains the value, updates the visuals and then
 * notifies, so listeners see the new state. Pointers arrive as a fraction of the slider's screen
 * rectangle. Awake takes its own path, without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

bool Horizontal(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}

} // namespace

float Slider::Constrain(float value) const {
    // The bounds are sorted first because std::clamp requires low <= high, and min_ may be above
    // max_.
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    // NaN compares unequal to itself, so letting it in would count as a change on every later
    // call.
    if (std::isnan(value)) return;
    const float constrained = Constrain(value);
    const bool changed = constrained != value_;
    value_ = constrained;
    UpdateVisuals();  // also after a range change that kept the value
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::SetNormalizedValue(float fraction) { SetValue(min_ + (max_ - min_) * math::Clamp01(fraction)); }

void Slider::SetMinValue(float min) {
    min_ = min;
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

void Slider::OnPointerDown(const PointerData& pointer) {
    Selectable::OnPointerDown(pointer);
    SetFromPointer(pointer.position);
}

void Slider::OnPointerDrag(const PointerData& pointer) {
    // Checked again here since the control can be disabled in the middle of a drag.
    if (IsInteractable()) SetFromPointer(pointer.position);
}

float Slider::KeyStep() const {
    if (keyStep_ > 0) return keyStep_;
    const float tenth = std::abs(max_ - min_) / 10;
    return whole_ ? std::max(1.0f, std::round(tenth)) : tenth;
}

bool Slider::Step(const Vec2& push) {
    if (!IsInteractable()) return false;
    const float along = Horizontal(direction) ? push.x : -push.y;  // screen y grows downwards
    if (along == 0) return false;
    const float towardMax = (along > 0) != Reversed(direction) ? 1.0f : -1.0f;
    // The last factor handles a range that runs downwards: with min 10, max 0 and LeftToRight, a
    // push to the right takes 5 to 4, toward the maximum.
    SetValue(value_ + towardMax * KeyStep() * (max_ >= min_ ? 1.0f : -1.0f));
    return true;
}

void Slider::SetFromPointer(const Vec2& screenPoint) {
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const Rect r = rect->ScreenRect();
    float t = 0;
    if (Horizontal(direction)) {
        if (r.width <= 0) return;
        t = (screenPoint.x - r.x) / r.width;
    } else {
        if (r.height <= 0) return;
        t = (r.yMax() - screenPoint.y) / r.height;  // screen y grows downwards
    }
    SetNormalizedValue(Reversed(direction) ? 1 - math::Clamp01(t) : t);
}

void Slider::UpdateVisuals() {
    const float n = math::Clamp01(normalizedValue());
    const int axis = Horizontal(direction) ? 0 : 1;
    const bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors across the
        // axis are left alone.
        fill->anchorMin[axis] = reversed ? 1 - n : 0;
        fill->anchorMax[axis] = reversed ? 1 : n;
    }
    if (RectTransform* handle = handleRect.get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - n : n;
}

void Slider::Awake() {
    Selectable::Awake();
    value_ = Constrain(value_);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace engine
