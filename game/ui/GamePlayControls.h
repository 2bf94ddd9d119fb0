#pragma once
// The gameplay screen's desktop and pad controls: the mouse is captured (hidden cursor, raw
// motion turning the view) while the level is in play with no panel open and let go as soon as
// a panel opens; Escape, P or a pad's Start pause the level in play; on the pause panel Escape,
// P, Start or a pad's B resume it. Enter, Space and a pad's A press the focused panel button
// (the interface does that, see engine::UiSystem). In a scene with an infrared button, I or a
// pad's Y press it in play.
// While Tab is held in play the cursor shows and the mouse works as a finger: a click presses
// the on-screen button under it (pause, infrared, fire, reload...) and fires nothing else, and a
// drag over the view turns it as on a phone. Letting go of Tab captures the mouse again.
// Lives beside the screen controller.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"

namespace game {

class GamePlayControls : public engine::Behaviour {
public:
    /// The infrared button the I key and a pad's Y press; optional (only hunting scenes have it).
    engine::Ref<engine::Button> infraredButton;

    /// Held in play, it frees the cursor for the on-screen buttons.
    static constexpr engine::Key kFreeCursorKey = engine::Key::Tab;

    static void Fields(engine::FieldSet<GamePlayControls>& f) { f("infraredButton", &GamePlayControls::infraredButton); }

protected:
    void Update() override;
    void OnDisable() override;
};

} // namespace game
