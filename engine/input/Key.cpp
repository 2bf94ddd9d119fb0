/*
 * Translates keys to names and back through one table whose positions are the enum values, so a
 * new enum entry needs its name at the same position or later names shift to the wrong keys.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Indexed by Key; the order follows the enum.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "escape", "backspace", "tab",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "up", "down", "left", "right",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which plain char can hold for non-ASCII text.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

Key KeyFromName(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.empty()) return Key::None;
    if (lower == "enter") return Key::Return;
    // Starts at 1 because entry 0 belongs to Key::None. "Enter" is lowered and caught above, so it
    // gives Key::Return, whose KeyName is "return".
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (kNames[i] == lower) return static_cast<Key>(i);
    return Key::None;
}

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyCount ? kNames[index] : std::string_view{};
}

} // namespace engine
