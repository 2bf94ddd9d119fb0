/*
 * Converts event arguments between JSON and a variant, and checks a clip's values. Problem returns
 * at the first fault it meets, going through name, length, curves and events in that order, so
 * curves and events are measured against a length already found usable.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <variant>

#include <fmt/format.h>

namespace engine {

void FieldCodec<EventArgument>::Read(const Json& v, EventArgument& out, LoadContext& context) {
    if (v.is_null()) {
        // Integers are tested before numbers in general, since is_number() holds for them too: 2
        // becomes an int, 2.5 a float.
        out.value = std::monostate{};
    } else if (v.is_number_integer()) {
        int integer = 0;
        FieldCodec<int>::Read(v, integer, context);
        out.value = integer;
    } else if (v.is_number())
        out.value = ReadFloat(v, "number");
    else if (v.is_string())
        out.value = v.get<std::string>();
    else
        ThrowExpected("number, string or null", v);
}

Json FieldCodec<EventArgument>::Write(const EventArgument& v) {
    return std::visit(
        [](const auto& value) -> Json {
            // Chosen at compile time, because monostate has no JSON form and the other branch
            // would not compile for it.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                return nullptr;
            else
                return value;
        },
        v.value);
}

std::string AnimationClip::Problem() const {
    const std::string clip = fmt::format("clip {}", Excerpt(Json(name).dump()));
    if (name.empty()) return "name: empty";
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(length > 0) || !std::isfinite(length)) return fmt::format("{}: length: must be above 0, got {}", clip, length);
    // A looping clip's events are sent once per pass: passes far shorter than a frame would be
    // millions a frame.
    if (length < kShortestLength)
        return fmt::format("{}: length: must be at least {} s, got {}", clip, kShortestLength, length);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::string where = fmt::format("{}: curves: [{}] ({})", clip, i, Json(curves[i].path).dump());
        if (std::string p = curves[i].Problem(length); !p.empty()) return fmt::format("{}: {}", where, p);
        // Looks only at earlier curves: for paths A, B, A the fault is reported at [2] and points
        // back to [0].
        for (std::size_t j = 0; j < i; ++j)
            if (curves[j].path == curves[i].path) return fmt::format("{}: the path has a curve already, [{}]", where, j);
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ClipEvent& e = events[i];
        // Both ends count as inside: with length 0.6, events at 0 and 0.6 pass and 0.7 is refused.
        if (e.time < 0 || e.time > length)
            return fmt::format("{}: events: [{}]: time {} is outside the clip (0 to {})", clip, i, e.time, length);
        if (e.message.empty()) return fmt::format("{}: events: [{}]: message: empty", clip, i);
    }
    return {};
}

} // namespace engine
