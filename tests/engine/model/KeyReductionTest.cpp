// Key reduction keeps exactly the keys of its plain form: every key checked against the line
// from the last kept key, with the length and the blend of the plain maths. The reduction takes
// short cuts (a squared length, a blend's hemisphere picked once a line), so a track whose keys
// sit right at the tolerances must still keep the same keys, bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/model/KeyReduction.h"

namespace engine::model {
namespace {

bool PlainSame(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; }
bool PlainSame(const Vec4& a, const Vec4& b) { return std::fabs(glm::dot(a, b)) > 1 - 1e-7f; }
Vec3 PlainBetween(const Vec3& a, const Vec3& b, float u) { return a + (b - a) * u; }
Vec4 PlainBetween(const Vec4& a, const Vec4& b, float u) {
    const Quat q = math::Nlerp(Quat(a.w, a.x, a.y, a.z), Quat(b.w, b.x, b.y, b.z), u);
    const Vec4 v(q.x, q.y, q.z, q.w);
    return glm::dot(v, a) < 0 ? -v : v;
}

template <class Key>
std::vector<Key> PlainReduce(std::vector<Key> keys) {
    if (keys.size() < 2) return keys;
    std::vector<Key> kept{keys.front()};
    std::size_t anchor = 0;
    auto onBlend = [&](std::size_t end) {
        const Key& a = keys[anchor];
        const Key& c = keys[end];
        const float span = c.time - a.time;
        for (std::size_t j = anchor + 1; j < end; ++j) {
            if (!(span > 0) || keys[j].time == a.time || keys[j].time == c.time) return false;
            if (!PlainSame(PlainBetween(a.value, c.value, (keys[j].time - a.time) / span), keys[j].value)) return false;
        }
        return true;
    };
    for (std::size_t k = 1; k + 1 < keys.size(); ++k) {
        if (onBlend(k + 1)) continue;
        kept.push_back(keys[k]);
        anchor = k;
    }
    kept.push_back(keys.back());
    if (kept.size() == 2 && PlainSame(kept[0].value, kept[1].value)) kept.pop_back();
    return kept;
}

template <class Key>
void ExpectSameKeys(const std::vector<Key>& got, const std::vector<Key>& want, int track) {
    ASSERT_EQ(got.size(), want.size()) << "track " << track;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].time, want[i].time) << "track " << track << " key " << i;
        EXPECT_EQ(got[i].value, want[i].value) << "track " << track << " key " << i;
    }
}

// The reduction itself checks four keys at a time where the processor can; builds without that
// (the browser's) check one by one: both must give the plain form's keys.
template <class Key>
std::vector<Key> Reduced(std::vector<Key> keys, void (*reduce)(std::vector<Key>&)) {
    reduce(keys);
    return keys;
}

// Tracks of 60 keys a second made of stretches: still, moving steadily, drifting by about the
// tolerance (half the keys kept, half dropped), noisy, with repeated times (steps), and rotations
// that change hemisphere between keys.
TEST(KeyReduction, KeepsExactlyThePlainReductionsKeys) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int track = 0; track < 300; ++track) {
        std::vector<Keyframe> positions;
        std::vector<OrientationKey> turns;
        Vec3 p{unit(random), unit(random), unit(random)};
        Quat q = glm::normalize(Quat(unit(random), unit(random), unit(random), unit(random)));
        float time = 0;
        for (int stretch = 0; stretch < 6; ++stretch) {
            const int kind = static_cast<int>(random() % 5);
            const Vec3 velocity = Vec3{unit(random), unit(random), unit(random)} * 0.01f;
            const Quat spin = glm::normalize(Quat(1, unit(random) * 0.01f, unit(random) * 0.01f, unit(random) * 0.01f));
            for (int k = 0; k < 12; ++k) {
                if (!(kind == 4 && k % 3 == 0)) time += 1.0f / 60;  // kind 4 repeats some times
                if (kind == 1 || (kind == 4 && stretch % 2)) {  // repeated times, moving or still
                    p += velocity;
                    q = glm::normalize(spin * q);
                } else if (kind == 2) {
                    p += Vec3{1e-4f, -0.7e-4f, 0.5e-4f} * unit(random);  // right about the position tolerance
                    q = glm::normalize(q + Quat(0, 4e-4f, -3e-4f, 2e-4f) * unit(random));  // and the rotation's
                } else if (kind == 3) {
                    p += Vec3{unit(random), unit(random), unit(random)} * 0.05f;
                    q = glm::normalize(Quat(1, unit(random), unit(random), unit(random)) * q);
                }
                const Quat stored = (random() % 4 == 0) ? -q : q;  // the same turn, either sign
                positions.push_back({time, p});
                turns.push_back({time, Vec4(stored.x, stored.y, stored.z, stored.w)});
            }
        }
        ExpectSameKeys(Reduced(positions, ReduceKeys), PlainReduce(positions), track);
        ExpectSameKeys(Reduced(turns, ReduceKeys), PlainReduce(turns), track);
        ExpectSameKeys(Reduced(positions, detail::ReduceKeysOneByOne), PlainReduce(positions), track);
        ExpectSameKeys(Reduced(turns, detail::ReduceKeysOneByOne), PlainReduce(turns), track);
    }
}

// A key off a still line by lengths stepping one float at a time across 1e-4: the squared
// length's limit must fall exactly where the length's does.
TEST(KeyReduction, DropsAKeyExactlyWithinThePositionTolerance) {
    float x = 1e-4f;
    for (int i = 0; i < 300; ++i) x = std::nextafter(x, 0.0f);
    for (int i = 0; i < 600; ++i, x = std::nextafter(x, 1.0f)) {
        const std::vector<Keyframe> keys{{0, Vec3{0}}, {0.5f, Vec3{x, 0, 0}}, {1, Vec3{0}}};
        ExpectSameKeys(Reduced(keys, ReduceKeys), PlainReduce(keys), i);
        ExpectSameKeys(Reduced(keys, detail::ReduceKeysOneByOne), PlainReduce(keys), i);
    }
}

} // namespace
} // namespace engine::model
