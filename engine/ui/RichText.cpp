#include "engine/ui/RichText.h"

#include <charconv>

namespace engine {
namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";

// Reads "<size=N>" at the start of `rest`; returns its length (0 if it is not one).
std::size_t ReadOpeningTag(std::string_view rest, int& size) {
    if (!rest.starts_with(kOpen)) return 0;
    const std::size_t end = rest.find('>');
    if (end == std::string_view::npos) return 0;
    const std::string_view number = rest.substr(kOpen.size(), end - kOpen.size());
    const char* first = number.data();
    const char* last = number.data() + number.size();
    auto [ptr, error] = std::from_chars(first, last, size);
    if (number.empty() || error != std::errc{} || ptr != last || size <= 0) return 0;
    return end + 1;
}

// Adds a piece to the first `used` runs, reusing the runs (and their strings' memory) beyond them.
void Append(std::vector<TextRun>& runs, std::size_t& used, std::string_view text, int size) {
    if (text.empty()) return;
    if (used > 0 && runs[used - 1].fontSize == size) {
        runs[used - 1].text.append(text);
    } else if (used < runs.size()) {
        runs[used].text.assign(text);
        runs[used].fontSize = size;
        ++used;
    } else {
        runs.push_back({std::string(text), size});
        ++used;
    }
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, int baseFontSize) {
    std::vector<TextRun> runs;
    ParseRichText(text, baseFontSize, runs);
    return runs;
}

void ParseRichText(std::string_view text, int baseFontSize, std::vector<TextRun>& runs) {
    // The open tags' sizes; kept for its memory (the interface is drawn on one thread).
    static std::vector<int> sizes;
    sizes.clear();
    std::size_t used = 0;
    std::size_t pieceStart = 0;
    std::size_t i = 0;
    auto current = [&] { return sizes.empty() ? baseFontSize : sizes.back(); };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        int size = 0;
        if (const std::size_t length = ReadOpeningTag(rest, size)) {
            Append(runs, used, text.substr(pieceStart, i - pieceStart), current());
            sizes.push_back(size);
            i += length;
            pieceStart = i;
        } else if (rest.starts_with(kClose) && !sizes.empty()) {
            Append(runs, used, text.substr(pieceStart, i - pieceStart), current());
            sizes.pop_back();
            i += kClose.size();
            pieceStart = i;
        } else {
            ++i;  // not a tag of ours: literal text
        }
    }
    Append(runs, used, text.substr(pieceStart), current());
    runs.resize(used);
}

void TextRuns(std::string_view text, bool richText, int fontSize, std::vector<TextRun>& runs) {
    if (richText) return ParseRichText(text, fontSize, runs);
    if (text.empty()) return runs.clear();
    runs.resize(1);
    runs[0].text.assign(text);
    runs[0].fontSize = fontSize;
}

} // namespace engine
