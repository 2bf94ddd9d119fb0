#pragma once
// A value between a minimum and a maximum, set by dragging along the slider's rectangle or in
// code. Value-changed listeners are called once per actual change of the value (not when a
// setter leaves it as it was, not at scene load).
//
// Visuals: when set, `fillRect` is stretched from the start of the slider to the value and
// `handleRect` is anchored at the value (their anchors along the slider's axis are rewritten on
// every change), so a renderer draws them as ordinary images.

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Which end is the minimum; the value grows in the named direction.
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    /// Called with the new value.
    Listeners<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps to min..max (and rounds to a whole number when wholeNumbers), then notifies if
    /// the value changed.
    void SetValue(float value);
    /// The same without notifying.
    void SetValueWithoutNotify(float value);
    /// 0 at the minimum, 1 at the maximum (0 when min == max).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    /// These re-clamp the value and notify if that changed it.
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetWholeNumbers(bool whole);

    void OnPointerDown(const PointerData& pointer) override;
    void OnPointerDrag(const PointerData& pointer) override;
    /// Along the slider's axis, moves the value by one key step toward that end (the focus
    /// leaves a slider only across its axis).
    bool Step(const Vec2& push) override;
    /// What one key press moves the value by: `keyStep`, or a tenth of the range when that is 0
    /// (at least 1 with whole numbers).
    float KeyStep() const;

    static void Fields(FieldSet<Slider>& f) {
        SelectableFields(f);
        f("direction", &Slider::direction, FieldRange::Between(0, 3))("fillRect", &Slider::fillRect)(
            "handleRect", &Slider::handleRect)("minValue", &Slider::min_)("maxValue", &Slider::max_)(
            "wholeNumbers", &Slider::whole_)("value", &Slider::value_)("keyStep", &Slider::keyStep_,
                                                                        FieldRange::AtLeast(0));
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(const Vec2& screenPoint);
    void UpdateVisuals();

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
    float keyStep_ = 0;
};

} // namespace engine
