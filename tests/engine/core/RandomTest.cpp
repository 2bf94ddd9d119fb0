/*
 * Tests the engine's random generator from two sides, repeatability and distribution. The first
 * tests compare sequences for equal seeds and pin exact outputs, so a change to the algorithm or
 * to the integer mapping shows at once. The rest draw many values and check bounds, averages and
 * symmetry against known statistics. The seeds are fixed, so a statistical check gives the same
 * verdict on each run until the generator changes.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>

namespace engine {
namespace {

// Enough draws for the averages below to settle: the mean of 20000 values from -1 to 3 has a
// standard error near 0.008, against an allowed 0.05.
constexpr int kDraws = 20000;

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random a(99), b(99), other(100);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t value = a.NextUInt();
        EXPECT_EQ(value, b.NextUInt());
        // The comparison adds 0 or 1, and other draws on each pass, so the three generators stay
        // in step.
        differences += value != other.NextUInt();
    }
    EXPECT_GT(differences, 90);

    // Reseeding restarts the sequence, whatever was drawn before.
    a.Seed(99);
    Random fresh(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), fresh.Range(0, 1000));
}

// Seeded scenarios and replays must repeat on every platform: the first outputs for a seed and the
// integer mapping are pinned. (The generator was checked against the published PCG32 reference.)
TEST(RandomTest, SequenceForSeedIsPinned) {
    Random raw(12345);
    for (std::uint32_t expected : {0x5421840fu, 0xbca9019bu, 0xc8519e77u, 0x9105380bu})
        EXPECT_EQ(raw.NextUInt(), expected);

    // The mapping to a range could change while the raw outputs above stay the same, so it is
    // pinned separately.
    Random ranged(7);
    for (int expected : {47, 92, 22, 12, 92, 79}) EXPECT_EQ(ranged.Range(0, 100), expected);
}

struct IntRangeCase {
    int min;
    int maxExclusive;
};

class RandomIntRangeTest : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysInsideAndReachesBothEnds) {
    const auto [min, maxExclusive] = GetParam();
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.Range(min, maxExclusive);
        ASSERT_GE(value, min);
        ASSERT_LT(value, maxExclusive);
        seen.insert(value);
    }
    // The set is ordered, so its first and last items are the extremes. The widest cases have 10
    // values, about 2000 draws for each, so a missing one points to the mapping, not to luck.
    EXPECT_EQ(*seen.begin(), min);
    EXPECT_EQ(*seen.rbegin(), maxExclusive - 1);
    EXPECT_EQ(static_cast<int>(seen.size()), maxExclusive - min);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         testing::Values(IntRangeCase{0, 2}, IntRangeCase{0, 10}, IntRangeCase{-5, 5},
                                         IntRangeCase{3, 4}, IntRangeCase{-100, -90}));

TEST(RandomTest, DegenerateIntRangeReturnsMin) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(-1, -8), -1);
}

// The span is 4294967295, too wide for an int: computing max - min in signed arithmetic would
// overflow.
TEST(RandomTest, FullIntSpanStaysInside) {
    Random random(4);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntRangeIsEven) {
    Random random(5);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) ++counts[static_cast<std::size_t>(random.Range(0, 6))];
    // The standard deviation of a count is about 91, so 400 allows more than four deviations.
    for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

TEST(RandomTest, FloatRangeCoversTheInterval) {
    Random random(6);
    float lowest = 10, highest = -10;
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Range(-1.0f, 3.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 3.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        sum += value;
    }
    // The lowest 0.01 of a width of 4 should catch about 50 of the 20000 draws.
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 2.99f);
    EXPECT_NEAR(sum / kDraws, 1.0, 0.05);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);

    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(RandomTest, InsideUnitSphereIsUniformInTheBall) {
    Random random(7);
    int innerHalf = 0;
    Vec3 sum{0};
    for (int i = 0; i < kDraws; ++i) {
        const Vec3 p = random.InsideUnitSphere();
        const float length = glm::length(p);
        ASSERT_LE(length, 1.0f);
        innerHalf += length < 0.5f;
        sum += p;
    }
    // Uniform by volume: an eighth lie within half the radius (uniform by radius would give half).
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.125, 0.01);
    EXPECT_LT(glm::length(sum / static_cast<float>(kDraws)), 0.02f);
}

TEST(RandomTest, OnUnitSphereIsUnitAndUnbiased) {
    Random random(8);
    Vec3 sum{0};
    float sumYSquared = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Vec3 p = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        sum += p;
        sumYSquared += p.y * p.y;
    }
    EXPECT_LT(glm::length(sum / static_cast<float>(kDraws)), 0.02f);
    // The squares of x, y and z add up to 1, so without a favoured axis each averages 1/3. Points
    // crowding both poles would cancel in the mean above but fail here.
    EXPECT_NEAR(sumYSquared / kDraws, 1.0f / 3.0f, 0.01f);
}

TEST(RandomTest, UniformRotationIsUnitAndTurnsForwardEverywhere) {
    Random random(9);
    Vec3 sum{0};
    float sumZSquared = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Quat q = random.UniformRotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        const Vec3 turned = q * Vec3{0, 0, 1};
        sum += turned;
        sumZSquared += turned.z * turned.z;
    }
    // A uniform rotation sends a fixed direction uniformly over the sphere.
    EXPECT_LT(glm::length(sum / static_cast<float>(kDraws)), 0.02f);
    EXPECT_NEAR(sumZSquared / kDraws, 1.0f / 3.0f, 0.01f);
}

} // namespace
} // namespace engine
