#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerUp(const PointerData& pointer, bool over) {
    Selectable::OnPointerUp(pointer, over);
    // Interactable is checked again: the game may have switched the button off mid-press.
    if (over && IsInteractable()) onClick.Invoke();
}

void Button::Submit() {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace engine
