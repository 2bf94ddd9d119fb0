#pragma once
// A tappable control. A tap is a finger that goes down on the button and lifts over it while it
// is interactable; each tap calls the click listeners once, in the order they were added.
// Listeners are bound in code: `button->onClick.AddListener([this] { OnTapPause(); });`.

#include "engine/core/Fields.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Listeners<> onClick;

    void OnPointerUp(const PointerData& pointer, bool over) override;
    void Submit() override;

    static void Fields(FieldSet<Button>& f) { SelectableFields(f); }
};

} // namespace engine
