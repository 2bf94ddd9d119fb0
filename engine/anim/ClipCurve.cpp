#include "engine/anim/ClipCurve.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {
namespace {

template <class Key>
std::string KeysProblem(const std::vector<Key>& keys, float length) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float time = keys[i].time;
        if (time < 0 || time > length)
            return fmt::format("[{}]: time {} is outside the clip (0 to {})", i, time, length);
        if (i > 0 && time < keys[i - 1].time)
            return fmt::format("[{}]: time {} comes before the previous key's {}", i, time, keys[i - 1].time);
    }
    return {};
}

} // namespace

Vec3 SampleKeys(const std::vector<Keyframe>& keys, float time, bool smooth) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; keys sharing a time therefore step to the later one.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float u = (time - a.time) / (b.time - a.time);
    if (smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

Quat SampleOrientation(const std::vector<OrientationKey>& keys, float time, bool smooth) {
    const auto quat = [](const Vec4& v) { return glm::normalize(Quat(v.w, v.x, v.y, v.z)); };
    if (time <= keys.front().time) return quat(keys.front().value);
    if (time >= keys.back().time) return quat(keys.back().value);
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const OrientationKey& key) { return t < key.time; });
    const OrientationKey& b = *next;
    const OrientationKey& a = *(next - 1);
    float u = (time - a.time) / (b.time - a.time);
    if (smooth) u = u * u * (3 - 2 * u);
    return math::Nlerp(quat(a.value), quat(b.value), u);
}

std::string ClipCurve::Problem(float length) const {
    if (position.empty() && !animatesRotation()) return "has no position or rotation keys";
    if (!rotation.empty() && !orientation.empty()) return "has both rotation and orientation keys (keep one)";
    if (std::string p = KeysProblem(position, length); !p.empty()) return "position: " + p;
    if (std::string p = KeysProblem(rotation, length); !p.empty()) return "rotation: " + p;
    if (std::string p = KeysProblem(orientation, length); !p.empty()) return "orientation: " + p;
    for (std::size_t i = 0; i < orientation.size(); ++i)
        if (!(glm::length(orientation[i].value) > 1e-6f)) return fmt::format("orientation: [{}]: not a rotation (zero length)", i);
    return {};
}

} // namespace engine
