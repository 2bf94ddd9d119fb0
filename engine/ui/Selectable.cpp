/*
 * Counts the fingers held on a control and derives its tint from that count and the interactable
 * flag. The target graphic gets a pointer back to the control, set again on Awake, on enabling and
 * when the target is changed through SetTargetGraphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

Color Selectable::CurrentTint() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Image>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic = graphic;
    LinkTarget();
}

void Selectable::LinkTarget() {
    if (Graphic* g = target()) g->tintSource_ = this;
}

void Selectable::Awake() { LinkTarget(); }

void Selectable::OnEnable() { LinkTarget(); }

void Selectable::OnDisable() { pressCount_ = 0; }

void Selectable::OnPointerDown(const PointerData& /*pointer*/) { ++pressCount_; }

void Selectable::OnPointerUp(const PointerData& /*pointer*/, bool /*over*/) {
    // OnDisable may have zeroed the count while a finger was down; its later release must not make
    // it negative.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::OnPointerCancel(const PointerData& /*pointer*/) {
    if (pressCount_ > 0) --pressCount_;
}

} // namespace engine
