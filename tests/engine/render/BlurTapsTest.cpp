// The focus blur's pairs of bilinear taps read the Gaussian they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/render/gl/ImageEffects.h"

namespace {

/// What the taps weigh each pixel (by its distance from the centre, one side; 0.5, 1.5, ... when
/// the centre lies between two pixels): a tap between two pixels splits its weight by where it
/// falls, as bilinear filtering does.
std::map<float, float> PixelWeights(const engine::BlurTaps& taps, bool straddle) {
    std::map<float, float> weights;
    if (!straddle) weights[0] = taps.centreWeight;
    for (int i = 0; i < taps.count; ++i) {
        const engine::Vec2 tap = taps.taps[static_cast<std::size_t>(i)];
        const float shift = straddle ? 0.5f : 0.0f;
        const float below = std::floor(tap.x - shift) + shift;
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
        bool straddle;
        int pairs;
    };
    for (const Case& c : {Case{3, true, 2}, Case{1.5f, false, 1}, Case{2.5f, false, 2}, Case{1.2f, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "sigma " << c.sigma << (c.straddle ? " between pixels" : " on a pixel"));
        const engine::BlurTaps taps = engine::BlurTaps::Gaussian(c.sigma, c.straddle, c.pairs);
        ASSERT_LE(taps.count, c.pairs);
        // The Gaussian itself, on the pixels nearer than 1.5 sigmas, normalised over both sides.
        std::map<float, float> want;
        float total = 0;
        for (float d = c.straddle ? 0.5f : 0.0f; d < 1.5f * c.sigma; d += 1) {
            want[d] = std::exp(-d * d / (2 * c.sigma * c.sigma));
            total += d == 0 ? want[d] : 2 * want[d];
        }
        ASSERT_LE(want.size(), static_cast<std::size_t>(2 * c.pairs + (c.straddle ? 0 : 1))) << "a case that fits its pairs";
        const std::map<float, float> got = PixelWeights(taps, c.straddle);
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
    const engine::BlurTaps wide = engine::BlurTaps::Gaussian(20, false, 2);
    EXPECT_EQ(wide.count, 2);
    EXPECT_GT(wide.taps[1].x, 22);
    EXPECT_LT(wide.taps[1].x, 30);
    EXPECT_NEAR(wide.centreWeight + 2 * (wide.taps[0].y + wide.taps[1].y), 1, 1e-5f);
    // No blur at all: the centre alone, or the two pixels either side of it.
    for (bool straddle : {false, true}) {
        const engine::BlurTaps none = engine::BlurTaps::Gaussian(0, straddle, 2);
        const std::map<float, float> weights = PixelWeights(none, straddle);
        ASSERT_EQ(weights.size(), 1u);
        EXPECT_FLOAT_EQ(weights.begin()->first, straddle ? 0.5f : 0);
        EXPECT_FLOAT_EQ(weights.begin()->second, straddle ? 0.5f : 1);
    }
}
