#pragma once
// Arguments of named messages sent between behaviours (upward messages, animation events).

#include <string>
#include <variant>

namespace engine {

using MessageArg = std::variant<std::monostate, float, int, std::string>;

} // namespace engine
