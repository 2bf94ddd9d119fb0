#pragma once
// Types the level's mission title on the objective screen.

#include "game/ui/BriefingTypewriter.h"

namespace game {

class TypingText1 : public BriefingTypewriter {
public:
    TypingText1();
    /// The mission title of each combined level index, exactly as typed (blanks included).
    static const LevelMessages& Titles();

    static void Fields(engine::FieldSet<TypingText1>& f) { TypewriterFields(f); }
};

} // namespace game
