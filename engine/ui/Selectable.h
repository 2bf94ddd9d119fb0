#pragma once
// The base of controls that react to taps (Button, Slider): interactable flag and the tint of a
// target graphic in the normal, pressed and disabled states. The UiSystem routes pointers to it.
//
// The target graphic is `targetGraphic`, or the Image on the same object when that is empty.
// The tint applies at once (no fade): disabledColor while not interactable, pressedColor while a
// finger that went down on the control is still down, normalColor otherwise.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A finger as a control sees it (screen pixels, top-left origin, y down).
struct PointerData {
    int pointerId = 0;
    Vec2 position{0};       ///< where it is now
    Vec2 pressPosition{0};  ///< where it went down
};

class Selectable : public Component {
public:
    /// False: the control ignores taps and shows disabledColor. It still blocks taps to what
    /// lies beneath it (see UiSystem).
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Keys and pads may focus it (see UiSystem); off for play controls that only fingers use.
    bool navigable = true;

    /// Interactable, enabled and active in the hierarchy.
    bool IsInteractable() const;
    /// A finger that went down on this control is still down.
    bool pressed() const { return pressCount_ > 0; }
    /// The tint its target graphic gets now.
    Color CurrentTint() const;
    /// The graphic tinted: targetGraphic, else the Image on this object, else nullptr.
    Graphic* target() const;
    /// Sets targetGraphic from code (links the tint at once).
    void SetTargetGraphic(Graphic* graphic);

    // Called by the UiSystem, only while IsInteractable() held when the finger went down.
    virtual void OnPointerDown(const PointerData& pointer);
    /// The finger moved (anywhere on screen).
    virtual void OnPointerDrag(const PointerData& /*pointer*/) {}
    /// The finger lifted; `over` says whether it lifted over this control.
    virtual void OnPointerUp(const PointerData& pointer, bool over);
    /// The system took the finger away: no click.
    virtual void OnPointerCancel(const PointerData& pointer);
    /// A key or pad pressed the control while it had the focus (a Button clicks).
    virtual void Submit() {}
    /// A key or pad pushed `direction` (screen pixels, y down; one axis) while the control had
    /// the focus. Returns true when the control used it (a slider moves its value); otherwise
    /// the focus moves on.
    virtual bool Step(const Vec2& /*direction*/) { return false; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class T>
    static void SelectableFields(FieldSet<T>& f) {
        f("interactable", &Selectable::interactable)("targetGraphic", &Selectable::targetGraphic)(
            "normalColor", &Selectable::normalColor)("pressedColor", &Selectable::pressedColor)(
            "disabledColor", &Selectable::disabledColor)("navigable", &Selectable::navigable);
    }

private:
    void LinkTarget();
    int pressCount_ = 0;
};

} // namespace engine
