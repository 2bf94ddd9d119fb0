#pragma once
// The base of drawn widgets (Image, Text): a colour, and whether it catches taps.
//
// A renderer draws, for each graphic in UiSystem::GraphicsInDrawOrder(), its RectTransform's
// ScreenQuad() with drawColor(). drawColor() already holds the tint of a button or slider that
// targets this graphic (normal, pressed or disabled colour); the authored `color` is unchanged.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"

namespace engine {

class RectTransform;
class Selectable;

class Graphic : public Component {
public:
    /// Authored colour, multiplied with the sprite or glyphs.
    Color color = Color::White();
    /// Whether taps test against this graphic's rectangle. The topmost graphic under a tap that
    /// is a raycast target takes it, even if no button sits on it (a panel blocks what is under it).
    bool raycastTarget = true;

    /// `color` times the tint of the Selectable that targets this graphic (if any).
    Color drawColor() const;
    /// The RectTransform on the same object, or nullptr (a graphic without one is not drawn).
    RectTransform* rectTransform() const;
    /// The RectTransform's ScreenRect() (empty without one).
    Rect ScreenRect() const;

protected:
    template <class T>
    static void GraphicFields(FieldSet<T>& f) {
        f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
    }

private:
    friend class Selectable;
    Ref<Selectable> tintSource_;
};

} // namespace engine
