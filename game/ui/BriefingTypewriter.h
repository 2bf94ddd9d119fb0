#pragma once
// The design shared by the objective screen's two typewriters (TypingText types the briefing,
// TypingText1 the mission title): at the start of the scene each picks its message from a table
// of 30 entries by the combined level index, releases the world (time scale 1) and types the
// message into its text widget one letter per pause. A scene whose levels do not change with the
// mode (the hunting scene) gives its own messages instead, one per level slot.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace game {

/// One message per combined level index: mode 1 slots 0..14, then mode 2 slots 0..14.
using LevelMessages = std::array<std::string_view, 30>;

class BriefingTypewriter : public engine::Behaviour {
public:
    /// Pause after each letter, seconds of scaled time; 0.0001 makes it one letter per frame.
    float TimePause = 0.0001f;
    /// The part of the message typed so far.
    std::string Complete_Text;
    /// The message being typed.
    std::string CharText;
    /// The combined level index used to pick the message.
    int tempLevel = 0;
    /// The widget the message is typed into.
    engine::Ref<engine::Text> DlgBar_Text;
    /// The scene's own messages, one per level slot (15), the same in both modes. When given
    /// they replace the built-in table; a slot without an entry types nothing.
    std::vector<std::string> slotMessages;

    /// Starts typing `messege` into DlgBar_Text (clearing and enabling it) and sets time scale 1.
    void ShowDlgBar(const std::string& messege);

    template <class T>
    static void TypewriterFields(engine::FieldSet<T>& f) {
        f("TimePause", &BriefingTypewriter::TimePause)("Complete_Text", &BriefingTypewriter::Complete_Text)(
            "CharText", &BriefingTypewriter::CharText)("tempLevel", &BriefingTypewriter::tempLevel)(
            "DlgBar_Text", &BriefingTypewriter::DlgBar_Text)("slotMessages", &BriefingTypewriter::slotMessages);
    }

protected:
    /// `logsLevel`: writes "level no." followed by the index when the stored mode is not 1.
    BriefingTypewriter(const LevelMessages& messages, bool logsLevel) : messages_(&messages), logsLevel_(logsLevel) {}
    void Start() override;

private:
    engine::Sequence typeText();

    const LevelMessages* messages_;
    bool logsLevel_;
};

} // namespace game
