#include "game/ui/GamePlayControls.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {

void GamePlayControls::Update() {
    engine::Input& input = engine::Input::Of(world());
    GamePlay_UI_Handler* screen = GamePlay_UI_Handler::instance.get();
    if (!screen) {
        input.SetMouseCaptured(false);
        return;
    }
    using engine::Key;
    using engine::PadButton;
    const bool pauseKey = input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::P) ||
                          input.GetPadButtonDown(PadButton::Start);
    if (screen->InPlay()) {
        if (pauseKey) screen->OnTapPause();
        // The button as a tap would press it: only while it is shown and not cooling down.
        engine::Button* infrared = infraredButton.get();
        if (infrared && (input.GetKeyDown(Key::I) || input.GetPadButtonDown(PadButton::Y)) &&
            infrared->gameObject().activeInHierarchy() && infrared->IsInteractable())
            infrared->Click();
    } else if (screen->Paused() && (pauseKey || input.GetPadButtonDown(PadButton::B))) {
        screen->OnTapResume();
    }
    // Read after the keys: a pause this frame frees the cursor for the panel at once.
    input.SetMouseCaptured(screen->InPlay() && !input.GetKey(kFreeCursorKey));
}

void GamePlayControls::OnDisable() { engine::Input::Of(world()).SetMouseCaptured(false); }

} // namespace game
