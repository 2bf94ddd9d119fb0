#pragma once
// Reads JSON text the way every content, scene and scenario file is read: plain JSON with three
// limits that keep a bad file from taking the game down with it.
// - Nesting is at most kMaxDepth arrays and objects deep (copying, building and printing nested
//   values all recurse, and 10^5 levels would overflow the stack).
// - A key appears once per object (a second "hp" would silently win over the first).
// - Numbers fit a double (1e400 is an error, not infinity).
// Errors name the source, what was wrong and where, as a JSON pointer and a byte offset:
//   content/scenes/X.json: duplicate key "hp" at /objects/3/components/0 (byte 1234)

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

class JsonReader {
public:
    /// Arrays and objects nested deeper than this are an error.
    static constexpr std::size_t kMaxDepth = 256;

    /// Parses `text`; `source` (a file name) starts every error message.
    static Result<nlohmann::json> Parse(std::string_view text, std::string_view source);
};

} // namespace engine
