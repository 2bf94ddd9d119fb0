#pragma once
// Types the level's briefing on the objective screen.

#include "game/ui/BriefingTypewriter.h"

namespace game {

class TypingText : public BriefingTypewriter {
public:
    TypingText();
    /// The briefing of each combined level index, exactly as typed.
    static const LevelMessages& Briefings();

    static void Fields(engine::FieldSet<TypingText>& f) { TypewriterFields(f); }
};

} // namespace game
