#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <variant>

#include <fmt/format.h>

namespace engine {

void FieldCodec<EventArgument>::Read(const Json& v, EventArgument& out, LoadContext&) {
    if (v.is_null())
        out.value = std::monostate{};
    else if (v.is_number_integer())
        out.value = v.get<int>();
    else if (v.is_number())
        out.value = v.get<float>();
    else if (v.is_string())
        out.value = v.get<std::string>();
    else
        ThrowExpected("number, string or null", v);
}

Json FieldCodec<EventArgument>::Write(const EventArgument& v) {
    return std::visit(
        [](const auto& value) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                return nullptr;
            else
                return value;
        },
        v.value);
}

std::string AnimationClip::Problem() const {
    const std::string clip = fmt::format("clip {}", Json(name).dump());
    if (name.empty()) return "name: empty";
    if (!(length > 0) || !std::isfinite(length)) return fmt::format("{}: length: must be above 0, got {}", clip, length);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::string where = fmt::format("{}: curves: [{}] ({})", clip, i, Json(curves[i].path).dump());
        if (std::string p = curves[i].Problem(length); !p.empty()) return fmt::format("{}: {}", where, p);
        for (std::size_t j = 0; j < i; ++j)
            if (curves[j].path == curves[i].path) return fmt::format("{}: the path has a curve already, [{}]", where, j);
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ClipEvent& e = events[i];
        if (e.time < 0 || e.time > length)
            return fmt::format("{}: events: [{}]: time {} is outside the clip (0 to {})", clip, i, e.time, length);
        if (e.message.empty()) return fmt::format("{}: events: [{}]: message: empty", clip, i);
    }
    return {};
}

} // namespace engine
