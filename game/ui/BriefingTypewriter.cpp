/*
 * Start picks the message for the current level and passes it to ShowDlgBar, which resets the text
 * and starts the typeText sequence. The sequence reads CharText and grows Complete_Text between
 * waits, copying it to the widget if there is one.
 */
#include "game/ui/BriefingTypewriter.h"

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"

namespace game {

void BriefingTypewriter::Start() {
    const int mode = Services::store().GetInt("Mode", 0);
    // Slot 3 gives 3 in mode 1 and 18 in every other mode.
    tempLevel = GlobalScripts::CombinedLevelIndex(mode, GlobalScripts::CurrLevelIndex);
    if (logsLevel_ && mode != 1) world().log().Write("level no." + std::to_string(tempLevel));
    if (!slotMessages.empty()) {
        const int slot = GlobalScripts::CurrLevelIndex;
        if (slot >= 0 && slot < static_cast<int>(slotMessages.size())) ShowDlgBar(slotMessages[static_cast<std::size_t>(slot)]);
        return;
    }
    if (tempLevel >= 0 && tempLevel < static_cast<int>(messages_->size()))
        ShowDlgBar(std::string((*messages_)[static_cast<std::size_t>(tempLevel)]));
}

void BriefingTypewriter::ShowDlgBar(const std::string& messege) {
    // The pause after each letter runs in scaled time, so at a time scale of 0 typing would not
    // advance.
    world().time().SetTimeScale(1);
    CharText = messege;
    Complete_Text.clear();
    if (DlgBar_Text) {
        DlgBar_Text->text.clear();
        DlgBar_Text->SetEnabled(true);
    }
    StartSequence(typeText());
}

engine::Sequence BriefingTypewriter::typeText() {
    world().time().SetTimeScale(1);
    // One step more than letters: the last wait follows the last letter.
    for (std::size_t i = 0; i <= CharText.size(); ++i) {
        if (i < CharText.size()) {
            Complete_Text += CharText[i];
            if (DlgBar_Text) DlgBar_Text->text = Complete_Text;
        }
        co_await engine::WaitSeconds(TimePause);
    }
}

} // namespace game
