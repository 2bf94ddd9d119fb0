#include "engine/model/KeyReduction.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::model {
namespace {

// Positions: within 1e-4 of the line.
bool Same(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; }

// The smallest float whose square root is not below 1e-4: a squared length is below it exactly
// when the length is below 1e-4 (the square root is correctly rounded, so it never goes down as
// its argument goes up), which spares the root in the check of every key against every line.
float SquaredSameLimit() {
    float q = 1e-4f * 1e-4f;
    while (std::sqrt(q) >= 1e-4f) q = std::nextafter(q, 0.0f);
    while (std::sqrt(q) < 1e-4f) q = std::nextafter(q, 1.0f);
    return q;
}

// Rotations: the same turn (either sign of the quaternion).
constexpr float kSameTurn = 1 - 1e-7f;
bool Same(const Vec4& a, const Vec4& b) { return std::fabs(glm::dot(a, b)) > kSameTurn; }

// The straight line from one kept position to a later key.
class PositionLine {
public:
    PositionLine(const Vec3& from, const Vec3& to) : from_(from), step_(to - from) {}
    /// Same(a + (c - a) u, key), the difference taken as that expression takes it.
    bool Holds(float u, const Vec3& key) const {
        const Vec3 off = (from_ + step_ * u) - key;
        return glm::dot(off, off) < Limit();
    }
    static float Limit() {
        static const float limit = SquaredSameLimit();
        return limit;
    }

    Vec3 from_, step_;
};

// The blend from one kept rotation to a later key: math::Nlerp's, its hemisphere picked once for
// the whole line rather than again for every key checked against it.
class TurnLine {
public:
    TurnLine(const Vec4& from, const Vec4& to) : from_(from.w, from.x, from.y, from.z) {
        const Quat end(to.w, to.x, to.y, to.z);
        target_ = glm::dot(from_, end) < 0 ? -end : end;
    }
    /// Same(Nlerp(a, c, u), key). (Putting the blend on a's side first would only turn the sign
    /// of the dot, which Same does not look at.)
    bool Holds(float u, const Vec4& key) const {
        const float t = math::Clamp01(u);
        const Quat q = glm::normalize(from_ * (1.0f - t) + target_ * t);
        return Same(Vec4(q.x, q.y, q.z, q.w), key);
    }

    Quat from_, target_;
};

// Whether every key strictly between keys[anchor] and keys[end] (from keys[first] on, when the
// ones before it are already known to be) lies on the line between them, one key at a time.
template <class Line, class Key>
bool OnLine(const std::vector<Key>& keys, std::size_t anchor, std::size_t end, std::size_t first = 0) {
    const Key& a = keys[anchor];
    const Key& c = keys[end];
    const float span = c.time - a.time;
    const Line line(a.value, c.value);
    for (std::size_t j = std::max(first, anchor + 1); j < end; ++j) {
        if (!(span > 0) || keys[j].time == a.time || keys[j].time == c.time) return false;
        if (!line.Holds((keys[j].time - a.time) / span, keys[j].value)) return false;
    }
    return true;
}

#if defined(__SSE2__)
// The same check four keys at a time, for the long stretches where most of the work is (every key
// since the last one kept is checked again against each new line). Every lane does the one-key
// check's operations in the same order (IEEE sums, products, quotients and roots, so each lane's
// numbers are the one-key check's to the bit); the last few keys go one by one.
struct Lanes {
    // A field of the four keys from `first`.
    template <class Key, class Field>
    static __m128 Load(const std::vector<Key>& keys, std::size_t first, Field field) {
        return _mm_setr_ps(field(keys[first]), field(keys[first + 1]), field(keys[first + 2]), field(keys[first + 3]));
    }
    // Lanes whose time is one of the line's ends fail.
    static __m128 TimesApart(__m128 t, float a, float c) {
        return _mm_andnot_ps(_mm_or_ps(_mm_cmpeq_ps(t, _mm_set1_ps(a)), _mm_cmpeq_ps(t, _mm_set1_ps(c))),
                             _mm_castsi128_ps(_mm_set1_epi32(-1)));
    }
};

bool OnLineFour(const std::vector<Keyframe>& keys, std::size_t anchor, std::size_t end) {
    const Keyframe& a = keys[anchor];
    const Keyframe& c = keys[end];
    const float span = c.time - a.time;
    if (end <= anchor + 1) return true;
    if (!(span > 0)) return false;
    const PositionLine line(a.value, c.value);
    const __m128 start = _mm_set1_ps(a.time), length = _mm_set1_ps(span), limit = _mm_set1_ps(PositionLine::Limit());
    const __m128 fx = _mm_set1_ps(line.from_.x), fy = _mm_set1_ps(line.from_.y), fz = _mm_set1_ps(line.from_.z);
    const __m128 sx = _mm_set1_ps(line.step_.x), sy = _mm_set1_ps(line.step_.y), sz = _mm_set1_ps(line.step_.z);
    std::size_t j = anchor + 1;
    for (; j + 4 <= end; j += 4) {
        const __m128 t = Lanes::Load(keys, j, [](const Keyframe& k) { return k.time; });
        const __m128 u = _mm_div_ps(_mm_sub_ps(t, start), length);
        const __m128 ox = _mm_sub_ps(_mm_add_ps(fx, _mm_mul_ps(sx, u)), Lanes::Load(keys, j, [](const Keyframe& k) { return k.value.x; }));
        const __m128 oy = _mm_sub_ps(_mm_add_ps(fy, _mm_mul_ps(sy, u)), Lanes::Load(keys, j, [](const Keyframe& k) { return k.value.y; }));
        const __m128 oz = _mm_sub_ps(_mm_add_ps(fz, _mm_mul_ps(sz, u)), Lanes::Load(keys, j, [](const Keyframe& k) { return k.value.z; }));
        const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)), _mm_mul_ps(oz, oz));
        const __m128 holds = _mm_and_ps(Lanes::TimesApart(t, a.time, c.time), _mm_cmplt_ps(squared, limit));
        if (_mm_movemask_ps(holds) != 0xF) return false;
    }
    return OnLine<PositionLine>(keys, anchor, end, j);  // the last few keys
}

bool OnLineFour(const std::vector<OrientationKey>& keys, std::size_t anchor, std::size_t end) {
    const OrientationKey& a = keys[anchor];
    const OrientationKey& c = keys[end];
    const float span = c.time - a.time;
    if (end <= anchor + 1) return true;
    if (!(span > 0)) return false;
    const TurnLine line(a.value, c.value);
    const __m128 start = _mm_set1_ps(a.time), length = _mm_set1_ps(span);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), same = _mm_set1_ps(kSameTurn);
    const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 fw = _mm_set1_ps(line.from_.w), fx = _mm_set1_ps(line.from_.x), fy = _mm_set1_ps(line.from_.y),
                 fz = _mm_set1_ps(line.from_.z);
    const __m128 gw = _mm_set1_ps(line.target_.w), gx = _mm_set1_ps(line.target_.x), gy = _mm_set1_ps(line.target_.y),
                 gz = _mm_set1_ps(line.target_.z);
    std::size_t j = anchor + 1;
    for (; j + 4 <= end; j += 4) {
        const __m128 t = Lanes::Load(keys, j, [](const OrientationKey& k) { return k.time; });
        // Clamp01: std::min(std::max(u, 0), 1), as maxps/minps pick their second operand on ties.
        const __m128 u = _mm_min_ps(one, _mm_max_ps(zero, _mm_div_ps(_mm_sub_ps(t, start), length)));
        const __m128 rest = _mm_sub_ps(one, u);
        const __m128 mw = _mm_add_ps(_mm_mul_ps(fw, rest), _mm_mul_ps(gw, u));
        const __m128 mx = _mm_add_ps(_mm_mul_ps(fx, rest), _mm_mul_ps(gx, u));
        const __m128 my = _mm_add_ps(_mm_mul_ps(fy, rest), _mm_mul_ps(gy, u));
        const __m128 mz = _mm_add_ps(_mm_mul_ps(fz, rest), _mm_mul_ps(gz, u));
        // glm::normalize: the quaternion dot sums (w w + x x) + (y y + z z); no length gives (1, 0, 0, 0).
        const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(mw, mw), _mm_mul_ps(mx, mx)),
                                                  _mm_add_ps(_mm_mul_ps(my, my), _mm_mul_ps(mz, mz))));
        const __m128 none = _mm_cmple_ps(len, zero);
        const __m128 inv = _mm_div_ps(one, len);
        const __m128 qw = _mm_or_ps(_mm_and_ps(none, one), _mm_andnot_ps(none, _mm_mul_ps(mw, inv)));
        const __m128 qx = _mm_andnot_ps(none, _mm_mul_ps(mx, inv));
        const __m128 qy = _mm_andnot_ps(none, _mm_mul_ps(my, inv));
        const __m128 qz = _mm_andnot_ps(none, _mm_mul_ps(mz, inv));
        // Same: the Vec4 dot (x, y, z, w) sums (x x + y y) + (z z + w w).
        const __m128 kx = Lanes::Load(keys, j, [](const OrientationKey& k) { return k.value.x; });
        const __m128 ky = Lanes::Load(keys, j, [](const OrientationKey& k) { return k.value.y; });
        const __m128 kz = Lanes::Load(keys, j, [](const OrientationKey& k) { return k.value.z; });
        const __m128 kw = Lanes::Load(keys, j, [](const OrientationKey& k) { return k.value.w; });
        const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(qx, kx), _mm_mul_ps(qy, ky)),
                                      _mm_add_ps(_mm_mul_ps(qz, kz), _mm_mul_ps(qw, kw)));
        const __m128 holds = _mm_and_ps(Lanes::TimesApart(t, a.time, c.time), _mm_cmpgt_ps(_mm_and_ps(dot, noSign), same));
        if (_mm_movemask_ps(holds) != 0xF) return false;
    }
    return OnLine<TurnLine>(keys, anchor, end, j);  // the last few keys
}
#endif

template <class Key, class Check>
void Reduce(std::vector<Key>& keys, Check onLine) {
    if (keys.size() < 2) return;
    std::vector<Key> kept{keys.front()};
    std::size_t anchor = 0;  // index in `keys` of kept.back()
    for (std::size_t k = 1; k + 1 < keys.size(); ++k) {
        if (onLine(keys, anchor, k + 1)) continue;
        kept.push_back(keys[k]);
        anchor = k;
    }
    kept.push_back(keys.back());
    if (kept.size() == 2 && Same(kept[0].value, kept[1].value)) kept.pop_back();
    keys = std::move(kept);
}

} // namespace

void ReduceKeys(std::vector<Keyframe>& keys) {
#if defined(__SSE2__)
    Reduce(keys, [](const auto& k, std::size_t a, std::size_t e) { return OnLineFour(k, a, e); });
#else
    detail::ReduceKeysOneByOne(keys);
#endif
}

void ReduceKeys(std::vector<OrientationKey>& keys) {
#if defined(__SSE2__)
    Reduce(keys, [](const auto& k, std::size_t a, std::size_t e) { return OnLineFour(k, a, e); });
#else
    detail::ReduceKeysOneByOne(keys);
#endif
}

namespace detail {
void ReduceKeysOneByOne(std::vector<Keyframe>& keys) {
    Reduce(keys, [](const auto& k, std::size_t a, std::size_t e) { return OnLine<PositionLine>(k, a, e); });
}
void ReduceKeysOneByOne(std::vector<OrientationKey>& keys) {
    Reduce(keys, [](const auto& k, std::size_t a, std::size_t e) { return OnLine<TurnLine>(k, a, e); });
}
} // namespace detail

} // namespace engine::model
