/*
 * Splits the component's text into sized runs by passing its settings to TextRuns.
 */
#include "engine/ui/Text.h"

namespace engine {

std::vector<TextRun> Text::Runs() const {
    std::vector<TextRun> runs;
    Runs(runs);
    return runs;
}

void Text::Runs(std::vector<TextRun>& runs) const { TextRuns(text, richText, fontSize, runs); }

} // namespace engine
