#pragma once
// Enums that content files spell as words ("loop", "greater") rather than numbers.
//
//   template <> struct EnumNames<WrapMode> {
//       static constexpr std::array<std::pair<WrapMode, std::string_view>, 2> kNames{{
//           {WrapMode::Once, "once"}, {WrapMode::Loop, "loop"}}};
//   };
//   template <> struct FieldCodec<WrapMode> : NamedEnumCodec<WrapMode> {};

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Fields.h"

namespace engine {

/// Specialise with `static constexpr std::array<std::pair<E, std::string_view>, N> kNames`.
template <class E>
struct EnumNames;

/// Reads and writes an enum by its word; an unknown word is an error listing the known ones.
template <class E>
struct NamedEnumCodec {
    static void Read(const Json& v, E& out, LoadContext&) {
        if (v.is_string()) {
            const std::string text = v.get<std::string>();
            for (const auto& [value, name] : EnumNames<E>::kNames)
                if (name == text) {
                    out = value;
                    return;
                }
        }
        ThrowExpected(Choices(), v);
    }
    static Json Write(E v) { return std::string(NameOf(v)); }

    /// The word for `v` ("" for a value without one).
    static std::string_view NameOf(E v) {
        for (const auto& [value, name] : EnumNames<E>::kNames)
            if (value == v) return name;
        return "";
    }
    /// `one of "once", "loop"`.
    static std::string Choices() {
        std::string text = "one of ";
        for (std::size_t i = 0; i < EnumNames<E>::kNames.size(); ++i)
            text += fmt::format("{}\"{}\"", i ? ", " : "", EnumNames<E>::kNames[i].second);
        return text;
    }
};

} // namespace engine
