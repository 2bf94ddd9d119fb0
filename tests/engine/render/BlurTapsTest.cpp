// The focus blur's pairs of bilinear taps read the Gaussian they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/render/gl/ImageEffects.h"

namespace {

/// What the taps weigh each pixel (by its distance from the centre, one side): a tap between two
/// pixels splits its weight by where it falls, as bilinear filtering does.
std::map<float, float> PixelWeights(const engine::BlurTaps& taps) {
    std::map<float, float> weights;
    weights[0] = taps.centreWeight;
    for (int i = 0; i < taps.count; ++i) {
        const engine::Vec2 tap = taps.taps[static_cast<std::size_t>(i)];
        const float below = std::floor(tap.x);
        const float f = tap.x - below;
        weights[below] += tap.y * (1 - f);
        if (f > 0) weights[below + 1] += tap.y * f;
    }
    return weights;
}

} // namespace

TEST(BlurTaps, PairsReadTheTruncatedGaussianExactlyAndSpreadOutPastTheirCount) {
    struct Case {
        float sigma;
        int pairs;  // the fewest that read every pixel one by one
    };
    for (const Case& c : {Case{0.6f, 1}, Case{1.5f, 1}, Case{2.5f, 2}, Case{3, 2}, Case{4, 3}}) {
        SCOPED_TRACE(testing::Message() << "sigma " << c.sigma);
        EXPECT_EQ(engine::BlurTaps::PairsToReadAll(c.sigma), c.pairs);
        const engine::BlurTaps taps = engine::BlurTaps::Gaussian(c.sigma, c.pairs);
        ASSERT_LE(taps.count, c.pairs);
        // The Gaussian itself, on the pixels nearer than 1.5 sigmas and at least the nearest,
        // normalised over both sides.
        std::map<float, float> want;
        float total = 0;
        for (float d = 0; d < std::max(1.5f * c.sigma, 1.5f); d += 1) {
            want[d] = std::exp(-d * d / (2 * c.sigma * c.sigma));
            total += d == 0 ? want[d] : 2 * want[d];
        }
        const std::map<float, float> got = PixelWeights(taps);
        for (const auto& [d, w] : want) {
            const auto it = got.find(d);
            ASSERT_NE(it, got.end()) << "pixel " << d << " is read";
            EXPECT_NEAR(it->second, w / total, 1e-5f) << "pixel " << d;
        }
        for (const auto& [d, w] : got) {
            if (!want.count(d)) {
                EXPECT_NEAR(w, 0, 1e-6f) << "pixel " << d << " lies past the reach";
            }
        }
    }

    // A wide blur keeps its count of taps, reaches out to 1.5 sigmas and still weighs 1 in all.
    EXPECT_EQ(engine::BlurTaps::PairsToReadAll(20), engine::BlurTaps::kMaxTaps);
    const engine::BlurTaps wide = engine::BlurTaps::Gaussian(20, 2);
    EXPECT_EQ(wide.count, 2);
    EXPECT_GT(wide.taps[1].x, 22);
    EXPECT_LT(wide.taps[1].x, 30);
    EXPECT_NEAR(wide.centreWeight + 2 * (wide.taps[0].y + wide.taps[1].y), 1, 1e-5f);
    // No blur at all: the centre alone.
    const engine::BlurTaps none = engine::BlurTaps::Gaussian(0, 2);
    EXPECT_EQ(none.count, 0);
    EXPECT_FLOAT_EQ(none.centreWeight, 1);
}
