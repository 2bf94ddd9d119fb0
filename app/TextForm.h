#pragma once
// What a text check expects (widget texts, log lines, analytics event names):
//
//   "0:59"                      exactly that
//   {"contains": "Dead Counter"} has that part
//   {"matches": "^0:5[0-9]$"}   the regular expression (ECMAScript) is found in it; anchor it
//                               with ^ and $ to match the whole text
//   {"not": "0:00"}             anything but that

#include <memory>
#include <regex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

class TextForm {
public:
    /// Reads a form; throws ScenarioError naming `what` (a bad regular expression included).
    static TextForm Parse(const nlohmann::json& value, std::string_view what);

    bool Holds(std::string_view text) const;
    /// What it expects, for messages: "\"0:59\"", "containing \"x\"", "matching /x/", "not \"x\"".
    std::string Expected() const;
    /// Exactly one text is expected (counts and lookups may then go by that text).
    bool exact() const { return mode_ == Mode::Exact; }
    const std::string& text() const { return text_; }

private:
    enum class Mode { Exact, Contains, Matches, Not };
    Mode mode_ = Mode::Exact;
    std::string text_;
    std::shared_ptr<const std::regex> pattern_;
};

} // namespace app
