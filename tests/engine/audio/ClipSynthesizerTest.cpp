#include "engine/audio/ClipSynthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    ASSERT_EQ(ClipSynthesizer::Names().size(), 9u);
    std::set<std::vector<std::int16_t>> distinct;
    for (std::string_view name : ClipSynthesizer::Names()) {
        SCOPED_TRACE(std::string(name));
        const auto clip = ClipSynthesizer::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, ClipSynthesizer::kSampleRate);
        EXPECT_GT(clip->length(), 0.03);
        EXPECT_LE(clip->length(), 1.0);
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
    for (std::string_view name : {"shot", "bolt", "reload", "hit", "click", "bark", "bite", "hurt"}) {
        const auto clip = ClipSynthesizer::Make(name);
        EXPECT_LT(std::abs(static_cast<int>(clip->samples.back())), Peak(*clip) / 50) << name;
    }
}

// The hum is looped under engines: its end must run on into its start.
TEST(ClipSynthesizerTest, EngineHumLoopsWithoutASeam) {
    const auto clip = ClipSynthesizer::Make("engine");
    const auto& s = clip->samples;
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    const int seamStep = std::abs(s.front() - s.back());
    EXPECT_LE(seamStep, largestStep);
    EXPECT_LT(std::abs(static_cast<int>(s.front())), Peak(*clip) / 20);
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
