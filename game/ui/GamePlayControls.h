#pragma once
// The gameplay screen's desktop and pad controls: the mouse is captured (hidden cursor, raw
// motion turning the view) while the level is in play with no panel open and let go as soon as
// a panel opens; Escape, P or a pad's Start pause the level in play; on the pause panel Escape,
// P, Start or a pad's B resume it. Enter, Space and a pad's A press the focused panel button
// (the interface does that, see engine::UiSystem). In a scene with an infrared button, I or a
// pad's Y press it in play (the captured mouse cannot reach it). Lives beside the screen
// controller.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"

namespace game {

class GamePlayControls : public engine::Behaviour {
public:
    /// The infrared button the I key and a pad's Y press; optional (only hunting scenes have it).
    engine::Ref<engine::Button> infraredButton;

    static void Fields(engine::FieldSet<GamePlayControls>& f) { f("infraredButton", &GamePlayControls::infraredButton); }

protected:
    void Update() override;
    void OnDisable() override;
};

} // namespace game
