#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerUp(const PointerData& pointer, bool over) {
    Selectable::OnPointerUp(pointer, over);
    // Interactable is checked again: the game may have switched the button off mid-press.
    if (over && IsInteractable()) Click();
}

void Button::Click() {
    // A copy: a call may change the scene (and so this button) under the loop.
    const std::vector<BoundCall> calls = onClickCalls;
    for (const BoundCall& call : calls) call.Invoke();
    onClick.Invoke();
}

void Button::Submit() {
    if (IsInteractable()) Click();
}

} // namespace engine
