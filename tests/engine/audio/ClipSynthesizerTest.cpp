#include "engine/audio/ClipSynthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/Assets.h"

namespace engine {
namespace {

int Peak(const AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(ClipSynthesizerTest, EveryClipIsAudibleShortMonoAndRepeatable) {
    ASSERT_EQ(ClipSynthesizer::Names().size(), 11u);
    std::set<std::vector<std::int16_t>> distinct;
    for (std::string_view name : ClipSynthesizer::Names()) {
        SCOPED_TRACE(std::string(name));
        const auto clip = ClipSynthesizer::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, ClipSynthesizer::kSampleRate);
        EXPECT_GT(clip->length(), 0.03);
        EXPECT_LE(clip->length(), 1.6) << "kept short: every clip is made at start-up";
        // Loud enough to hear, never clipped at full scale.
        EXPECT_GT(Peak(*clip), 10000);
        EXPECT_LT(Peak(*clip), 32767);
        EXPECT_EQ(ClipSynthesizer::Make(name)->samples, clip->samples);
        distinct.insert(clip->samples);
    }
    EXPECT_EQ(distinct.size(), ClipSynthesizer::Names().size());
    EXPECT_EQ(ClipSynthesizer::Make("gunshot"), nullptr);
}

// Percussive clips fade out to silence instead of ending with a click.
TEST(ClipSynthesizerTest, OneShotClipsFadeOut) {
    for (std::string_view name : {"shot", "bolt", "reload", "hit", "impact", "click", "bark", "bite", "hurt"}) {
        const auto clip = ClipSynthesizer::Make(name);
        EXPECT_LT(std::abs(static_cast<int>(clip->samples.back())), Peak(*clip) / 50) << name;
    }
}

// The hum under engines and the bullet camera's whoosh loop: each end must run on into its start.
TEST(ClipSynthesizerTest, LoopedClipsHaveNoSeam) {
    for (std::string_view name : {"engine", "whoosh"}) {
        const auto clip = ClipSynthesizer::Make(name);
        const auto& s = clip->samples;
        int largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << name;
    }
    EXPECT_LT(std::abs(static_cast<int>(ClipSynthesizer::Make("engine")->samples.front())),
              Peak(*ClipSynthesizer::Make("engine")) / 20);
}

/// Root mean square of the samples from `from` to `to` seconds.
double Loudness(const AudioClip& clip, double from, double to) {
    const auto a = static_cast<std::size_t>(from * clip.sampleRate), b = static_cast<std::size_t>(to * clip.sampleRate);
    double sum = 0;
    for (std::size_t i = a; i < b && i < clip.samples.size(); ++i) sum += double(clip.samples[i]) * clip.samples[i];
    return std::sqrt(sum / double(b - a));
}

// A rifle heard outdoors: the crack dies within a fifth of a second, then the echo comes back
// louder than the lull before it, and fainter than the crack.
TEST(ClipSynthesizerTest, TheShotsEchoComesBackAfterTheCrack) {
    const auto shot = ClipSynthesizer::Make("shot");
    const double crack = Loudness(*shot, 0, 0.05), lull = Loudness(*shot, 0.2, 0.235), echo = Loudness(*shot, 0.245, 0.3);
    EXPECT_GT(echo, 1.3 * lull);
    EXPECT_LT(echo, 0.6 * crack);
    // The impact is over at once: nearly all of it in its first tenth of a second.
    const auto impact = ClipSynthesizer::Make("impact");
    EXPECT_GT(Loudness(*impact, 0, 0.1), 4 * Loudness(*impact, 0.15, 0.4));
}

TEST(ClipSynthesizerTest, AddAllNamesEveryClipInTheAssets) {
    Assets assets;
    ClipSynthesizer::AddAll(assets);
    for (std::string_view name : ClipSynthesizer::Names()) {
        const auto clip = assets.Find<AudioClip>(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
    }
}

} // namespace
} // namespace engine
