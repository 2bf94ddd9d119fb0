#include "app/TextForm.h"

#include <map>

#include "app/ScenarioRunner.h"

namespace app {
namespace {
std::string Quote(std::string_view text) { return Json(std::string(text)).dump(); }

// The standard library's regular expressions compile by recursion (one level per term, so a long
// pattern can run out of stack) and read repeat counts and back-references into a long without
// checking for overflow. A pattern in a scenario is a short check on a short text: keep it so.
constexpr std::size_t kMaxPatternLength = 256;
constexpr std::size_t kMaxNumberDigits = 6;

/// Why the pattern is refused before compiling it, or empty.
std::string Refusal(std::string_view pattern) {
    if (pattern.size() > kMaxPatternLength)
        return "is " + std::to_string(pattern.size()) + " characters long (at most " + std::to_string(kMaxPatternLength) + ")";
    const auto digitsFrom = [&](std::size_t i) {
        std::size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] >= '0' && pattern[i + n] <= '9') ++n;
        return n;
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A count follows "{" or "{n,", a back-reference follows "\".
        if (c != '{' && c != ',' && c != '\\') continue;
        if (digitsFrom(i + 1) > kMaxNumberDigits)
            return "has a number of more than " + std::to_string(kMaxNumberDigits) + " digits after '" + std::string(1, c) + "'";
        if (c == '\\') ++i;  // the escaped character is not itself an escape
    }
    return {};
}

/// Conditions are evaluated every frame of a wait: each pattern is compiled once.
std::shared_ptr<const std::regex> Compiled(const std::string& pattern, std::string_view what) {
    static std::map<std::string, std::shared_ptr<const std::regex>, std::less<>> cache;
    if (auto it = cache.find(pattern); it != cache.end()) return it->second;
    if (const std::string refusal = Refusal(pattern); !refusal.empty())
        throw ScenarioError(std::string(what) + ".matches: the pattern " + refusal);
    try {
        auto compiled = std::make_shared<const std::regex>(pattern, std::regex::ECMAScript);
        if (cache.size() > 256) cache.clear();
        cache.emplace(pattern, compiled);
        return compiled;
    } catch (const std::regex_error& e) {
        throw ScenarioError(std::string(what) + ".matches: " + Quote(pattern) + " is not a regular expression (" + e.what() + ")");
    }
}
} // namespace

TextForm TextForm::Parse(const Json& value, std::string_view what) {
    TextForm form;
    if (value.is_string()) {
        form.text_ = value.get<std::string>();
        return form;
    }
    if (!value.is_object() || value.size() != 1)
        throw ScenarioError(std::string(what) + ": expected a string or one of {\"contains\": ...}, {\"matches\": ...}, {\"not\": ...}, got " +
                            Show(value));
    // The object's own iterator: the items() proxy's would be gone before the names are used.
    const auto first = value.begin();
    const std::string& key = first.key();
    const Json& item = first.value();
    form.text_ = StringValue(item, std::string(what) + "." + key);
    if (key == "contains") {
        form.mode_ = Mode::Contains;
    } else if (key == "matches") {
        form.mode_ = Mode::Matches;
        form.pattern_ = Compiled(form.text_, what);
    } else if (key == "not") {
        form.mode_ = Mode::Not;
    } else {
        throw ScenarioError(std::string(what) + ": unknown key \"" + key + "\" (contains, matches, not)");
    }
    return form;
}

bool TextForm::Holds(std::string_view text) const {
    switch (mode_) {
    case Mode::Exact: return text == text_;
    case Mode::Contains: return text.find(text_) != std::string_view::npos;
    case Mode::Matches: return std::regex_search(text.begin(), text.end(), *pattern_);
    case Mode::Not: return text != text_;
    }
    return false;
}

std::string TextForm::Expected() const {
    switch (mode_) {
    case Mode::Exact: return Quote(text_);
    case Mode::Contains: return "containing " + Quote(text_);
    case Mode::Matches: return "matching /" + text_ + "/";
    case Mode::Not: return "not " + Quote(text_);
    }
    return "";
}

} // namespace app
