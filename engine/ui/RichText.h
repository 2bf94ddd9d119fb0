#pragma once
// Size markup in texts: "<size=35>42%</size>" draws "42%" at 35 pixels. Tags nest; text outside
// any tag uses the base size. A tag that is not well formed (unknown name, bad number, a closing
// tag without its opening one) is kept as literal text. An opening tag left unclosed applies to
// the end of the text.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A piece of text drawn at one size. Line breaks ('\n') stay inside the runs' text.
struct TextRun {
    std::string text;
    int fontSize = 14;  ///< pixels (canvas units for widget text)
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits `text` into runs; neighbouring pieces of the same size are merged, empty ones dropped.
std::vector<TextRun> ParseRichText(std::string_view text, int baseFontSize);
/// The same into `runs`, reusing its runs' memory.
void ParseRichText(std::string_view text, int baseFontSize, std::vector<TextRun>& runs);
/// `text` as runs: split by size markup when `richText`, else one run (none when empty).
void TextRuns(std::string_view text, bool richText, int fontSize, std::vector<TextRun>& runs);

} // namespace engine
