#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

Color Graphic::drawColor() const {
    const Selectable* source = tintSource_.get();
    if (!source || source->target() != this) {
        // Not linked yet (the control's target was set after it woke): a control beside it.
        source = gameObject().GetComponent<Selectable>();
        if (source && source->target() != this) source = nullptr;
    }
    if (!source) return color;
    const Color tint = source->CurrentTint();
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Rect Graphic::ScreenRect() const {
    const RectTransform* rect = rectTransform();
    return rect ? rect->ScreenRect() : Rect{};
}

} // namespace engine
