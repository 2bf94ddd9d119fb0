#include "engine/ui/Text.h"

namespace engine {

std::vector<TextRun> Text::Runs() const {
    if (richText) return ParseRichText(text, fontSize);
    if (text.empty()) return {};
    return {TextRun{text, fontSize}};
}

} // namespace engine
