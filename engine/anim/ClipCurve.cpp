/*
 * Finds the value of a keyframe list at a given time and checks that a curve's lists can be
 * sampled at all. Each sampler first settles times at or beyond the end keys, then looks up the
 * pair of keys around the time and blends them. The overloads with a cursor try the remembered
 * pair before searching and store the pair they used, which changes the cost but not the result.
 * They all read the first and last key unasked, so a list must hold at least one key and be in
 * time order.
 */
#include "engine/anim/ClipCurve.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {
namespace {

template <class Key>
std::string KeysProblem(const std::vector<Key>& keys, float length) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float time = keys[i].time;
        // Both ends count as inside, so a key exactly at the clip's length passes.
        if (time < 0 || time > length)
            return fmt::format("[{}]: time {} is outside the clip (0 to {})", i, time, length);
        // Equal times pass, because two keys at one time are how a curve makes a step.
        if (i > 0 && time < keys[i - 1].time)
            return fmt::format("[{}]: time {} comes before the previous key's {}", i, time, keys[i - 1].time);
    }
    return {};
}

// The first key after `time`, for a time strictly between the first and the last key's; keys
// sharing a time therefore step to the later one.
template <class Key>
std::size_t NextKey(const std::vector<Key>& keys, float time) {
    // With keys at 0, 0.3, 0.3 and 0.6, time 0.3 gives index 3, so the blend starts from the
    // second key at 0.3.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return static_cast<std::size_t>(next - keys.begin());
}

// NextKey, trying the cursor's pair and the one after it first. Key `n` is the first after
// `time` exactly when keys[n - 1] is not after it and keys[n] is (the keys are in time order).
template <class Key>
std::size_t NextKey(const std::vector<Key>& keys, float time, const KeyCursor& cursor) {
    // A cursor at 2 tries the pairs ending in keys 2 and 3; one at 0 tries only the first pair.
    // One left at keys.size() tries none and falls through to the search, as does a cursor of
    // another list.
    if (cursor.keys == keys.data())
        for (std::size_t n = std::max<std::size_t>(cursor.next, 1); n <= cursor.next + 1 && n < keys.size(); ++n)
            if (keys[n - 1].time <= time && time < keys[n].time) return n;
    return NextKey(keys, time);
}

Vec3 Blend(const Keyframe& a, const Keyframe& b, float time, bool smooth) {
    // NextKey guarantees a.time <= time < b.time, so the divisor is never zero, even beside a
    // step, and u stays below 1.
    float u = (time - a.time) / (b.time - a.time);
    // For example, u = 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0.5 stays 0.5.
    if (smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

// The key stores w last, but the Quat constructor takes it first.
Quat Unit(const Vec4& v) { return glm::normalize(Quat(v.w, v.x, v.y, v.z)); }

Quat Blend(const OrientationKey& a, const OrientationKey& b, const Quat& from, const Quat& to, float time, bool smooth) {
    float u = (time - a.time) / (b.time - a.time);
    if (smooth) u = u * u * (3 - 2 * u);
    return math::Nlerp(from, to, u);
}

} // namespace

Vec3 SampleKeys(const std::vector<Keyframe>& keys, float time, bool smooth) {
    // These two tests also answer for a single key, so NextKey always has a pair to find.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const std::size_t next = NextKey(keys, time);
    return Blend(keys[next - 1], keys[next], time, smooth);
}

Vec3 SampleKeys(const std::vector<Keyframe>& keys, float time, bool smooth, KeyCursor& cursor) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const std::size_t next = NextKey(keys, time, cursor);
    // Held ends return earlier and leave the cursor at its old pair; the next lookup checks that
    // pair against the time before using it.
    cursor.keys = keys.data();
    cursor.next = next;
    return Blend(keys[next - 1], keys[next], time, smooth);
}

Quat SampleOrientation(const std::vector<OrientationKey>& keys, float time, bool smooth) {
    if (time <= keys.front().time) return Unit(keys.front().value);
    if (time >= keys.back().time) return Unit(keys.back().value);
    const std::size_t next = NextKey(keys, time);
    const OrientationKey& a = keys[next - 1];
    const OrientationKey& b = keys[next];
    return Blend(a, b, Unit(a.value), Unit(b.value), time, smooth);
}

Quat SampleOrientation(const std::vector<OrientationKey>& keys, float time, bool smooth, KeyCursor& cursor) {
    // Held ends (a part that keeps still has a single key): the cursor keeps the key normalised.
    const bool before = time <= keys.front().time;
    if (before || time >= keys.back().time) {
        // A pair between keys has next from 1 to keys.size() - 1, so 0 and keys.size() can mark
        // the held ends without being mistaken for one.
        const std::size_t held = before ? 0 : keys.size();
        if (cursor.keys != keys.data() || cursor.next != held) {
            cursor.keys = keys.data();
            cursor.next = held;
            cursor.from = Unit((before ? keys.front() : keys.back()).value);
        }
        return cursor.from;
    }
    const std::size_t next = NextKey(keys, time, cursor);
    const OrientationKey& a = keys[next - 1];
    const OrientationKey& b = keys[next];
    // Normalises again only when the pair changes. Coming from a held end, next always differs, so
    // `from` and `to` are both refreshed.
    if (cursor.keys != keys.data() || cursor.next != next) {
        cursor.keys = keys.data();
        cursor.next = next;
        cursor.from = Unit(a.value);
        cursor.to = Unit(b.value);
    }
    return Blend(a, b, cursor.from, cursor.to, time, smooth);
}

std::string ClipCurve::Problem(float length) const {
    if (position.empty() && !animatesRotation()) return "has no position or rotation keys";
    // SampleRotation uses the orientation keys whenever there are some, so rotation keys beside
    // them would be silently ignored.
    if (!rotation.empty() && !orientation.empty()) return "has both rotation and orientation keys (keep one)";
    if (std::string p = KeysProblem(position, length); !p.empty()) return "position: " + p;
    if (std::string p = KeysProblem(rotation, length); !p.empty()) return "rotation: " + p;
    if (std::string p = KeysProblem(orientation, length); !p.empty()) return "orientation: " + p;
    // The test is written as "not greater" so that a NaN length is reported too.
    for (std::size_t i = 0; i < orientation.size(); ++i)
        if (!(glm::length(orientation[i].value) > 1e-6f)) return fmt::format("orientation: [{}]: not a rotation (zero length)", i);
    return {};
}

} // namespace engine
