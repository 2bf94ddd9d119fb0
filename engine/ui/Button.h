#pragma once
// A tappable control. A tap is a finger that goes down on the button and lifts over it while it
// is interactable; each tap calls the click listeners once, in the order they were added.
// Listeners are bound in code: `button->onClick.AddListener([this] { OnTapPause(); });`, or in
// the scene file as calls of components' operations (see BoundCall), which run first:
//   {"type": "Button", "onClick": [{"target": "/Menu", "call": "MainMenuScript.OnExit"}]}

#include <vector>

#include "engine/core/BoundCall.h"
#include "engine/core/Fields.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Listeners<> onClick;
    /// The calls set in the scene file, in order; each tap makes them before the listeners.
    std::vector<BoundCall> onClickCalls;

    /// What a tap (or a key or pad press on the focused button) does: the scene's calls, then the listeners.
    void Click();

    void OnPointerUp(const PointerData& pointer, bool over) override;
    void Submit() override;

    static void Fields(FieldSet<Button>& f) {
        SelectableFields(f);
        f("onClick", &Button::onClickCalls);
    }
};

} // namespace engine
