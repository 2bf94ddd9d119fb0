#include "engine/model/KeyReduction.h"

#include <cmath>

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

// The straight line from one kept position to a later key.
class PositionLine {
public:
    PositionLine(const Vec3& from, const Vec3& to) : from_(from), step_(to - from) {}
    /// Same(a + (c - a) u, key), the difference taken as that expression takes it.
    bool Holds(float u, const Vec3& key) const {
        static const float limit = SquaredSameLimit();
        const Vec3 off = (from_ + step_ * u) - key;
        return glm::dot(off, off) < limit;
    }

private:
    Vec3 from_, step_;
};

// Rotations: the same turn (either sign of the quaternion).
bool Same(const Vec4& a, const Vec4& b) { return std::fabs(glm::dot(a, b)) > 1 - 1e-7f; }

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

private:
    Quat from_, target_;
};

template <class Line, class Key>
void Reduce(std::vector<Key>& keys) {
    if (keys.size() < 2) return;
    std::vector<Key> kept{keys.front()};
    std::size_t anchor = 0;  // index in `keys` of kept.back()
    auto onBlend = [&](std::size_t end) {
        const Key& a = keys[anchor];
        const Key& c = keys[end];
        const float span = c.time - a.time;
        const Line line(a.value, c.value);
        for (std::size_t j = anchor + 1; j < end; ++j) {
            if (!(span > 0) || keys[j].time == a.time || keys[j].time == c.time) return false;
            if (!line.Holds((keys[j].time - a.time) / span, keys[j].value)) return false;
        }
        return true;
    };
    for (std::size_t k = 1; k + 1 < keys.size(); ++k) {
        if (onBlend(k + 1)) continue;
        kept.push_back(keys[k]);
        anchor = k;
    }
    kept.push_back(keys.back());
    if (kept.size() == 2 && Same(kept[0].value, kept[1].value)) kept.pop_back();
    keys = std::move(kept);
}

} // namespace

void ReduceKeys(std::vector<Keyframe>& keys) { Reduce<PositionLine>(keys); }
void ReduceKeys(std::vector<OrientationKey>& keys) { Reduce<TurnLine>(keys); }

} // namespace engine::model
