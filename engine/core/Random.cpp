#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Any odd increment selects one of PCG's streams; fixed so that the seed alone decides the sequence.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

} // namespace

Random::Random() : Random(kDefaultSeed) {}

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    // PCG's own seeding: one step from zero, add the seed, one more step, so that nearby seeds
    // start far apart.
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The span can exceed INT_MAX (e.g. INT_MIN..INT_MAX), so work in unsigned 64-bit.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Reject the top partial block of 2^32 so every value in the span is equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = NextUInt();
    while (draw >= limit) draw = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

float Random::Value() {
    // 24 bits fill a float's mantissa exactly, so the division is exact and platform-independent.
    return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

float Random::Signed() { return Value() * 2.0f - 1.0f; }

Vec3 Random::InsideUnitSphere() {
    // Rejection from the cube: about 52% of draws land in the ball.
    for (;;) {
        const Vec3 p{Signed(), Signed(), Signed()};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        const Vec3 p = InsideUnitSphere();
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points very near the centre would amplify rounding in their direction.
        if (lengthSquared > 1e-4f) return p / std::sqrt(lengthSquared);
    }
}

Quat Random::UniformRotation() {
    // A point uniform in the 4-ball, pushed out to the 3-sphere, is a uniformly distributed unit
    // quaternion; rejection (about 31% of draws land in the ball) avoids platform trigonometry.
    for (;;) {
        const float w = Signed(), x = Signed(), y = Signed(), z = Signed();
        const float lengthSquared = w * w + x * x + y * y + z * z;
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            return Quat{w * inverse, x * inverse, y * inverse, z * inverse};
        }
    }
}

} // namespace engine
