/*
 * Starts a typing sequence on enable and keeps its handle, so that disabling can stop it.
 */
#include "game/ui/AutoType.h"

namespace game {

void AutoType::OnEnable() {
    message = message1;
    if (guiText) guiText->text.clear();
    typing_ = StartSequence(TypeText());
}

void AutoType::OnDisable() {
    // Enabling again starts over from an empty text.
    StopSequence(typing_);
    typing_ = 0;
}

engine::Sequence AutoType::TypeText() {
    co_await engine::WaitSeconds(StartTime);
    // Iterates over a copy, because message may change while the sequence waits.
    for (char letter : std::string(message)) {
        if (guiText) guiText->text += letter;
        co_await engine::NextFrame();
        co_await engine::WaitSeconds(letterPause);
    }
}

} // namespace game
