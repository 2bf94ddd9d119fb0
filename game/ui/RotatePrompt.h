#pragma once
// The game is played in landscape. On a screen taller than it is wide (a phone held upright, a
// narrow desktop window) this shows its panel, a full-screen plate asking the player to turn the
// screen, over everything and taking every tap; it goes away as soon as the screen is wider
// than tall again. Nothing is paused or lost meanwhile.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace game {

class RotatePrompt : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;

    static void Fields(engine::FieldSet<RotatePrompt>& f) {
        f("panel", &RotatePrompt::panel, engine::FieldFlags::Required);
    }

    /// Whether a screen of this size asks to be turned.
    static bool Upright(float width, float height) { return height > width; }

protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace game
