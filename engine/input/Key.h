#pragma once
// Keyboard keys, and their names ("a", "left shift", "space", "up", "f1"...).

#include <string_view>

namespace engine {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  ///< number of keys; not a key
};

/// The key of a name, case-insensitive: "a".."z", "0".."9", "space", "return" (or "enter"),
/// "escape", "backspace", "tab", "left shift", "right shift", "left ctrl", "right ctrl",
/// "left alt", "right alt", "up", "down", "left", "right", "f1".."f12". Key::None if unknown.
Key KeyFromName(std::string_view name);
/// The canonical (lower-case) name of a key, as accepted by KeyFromName; "" for None.
std::string_view KeyName(Key key);

} // namespace engine
