/*
 * Registers a named drag or press area with the world's Input while the component is enabled, and
 * removes it on disabling.
 */
#include "engine/ui/TouchArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TouchArea::OnEnable() {
    if (areaName.empty()) return;
    // Removal uses this copy, so renaming areaName while enabled still removes the right entry.
    registered_ = areaName;
    Ref<TouchArea> self(this);
    // Looks the rectangle up at call time, giving an empty one without a RectTransform.
    TouchAreas::RectSource rect = [self]() -> Rect {
        const TouchArea* area = self.get();
        const RectTransform* r = area ? area->gameObject().GetComponent<RectTransform>() : nullptr;
        return r ? r->ScreenRect() : Rect{};
    };
    TouchAreas& areas = Input::Of(world()).touchAreas();
    if (kind == Kind::Drag)
        areas.AddDragArea(registered_, std::move(rect), {sensitivity, horizontalAxis, verticalAxis});
    else
        areas.AddPressArea(registered_, std::move(rect), {button});
}

void TouchArea::OnDisable() {
    if (registered_.empty()) return;
    if (Input* input = Input::Find(world())) input->touchAreas().RemoveArea(registered_);
    registered_.clear();
}

} // namespace engine
