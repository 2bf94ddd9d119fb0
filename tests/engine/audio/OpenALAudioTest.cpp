// The real device backend, on OpenAL Soft's null device (machines running the tests may have no
// sound card). Each test runs in its own process, so each makes OpenAL's driver choice afresh.
#include "engine/audio/OpenALAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <AL/al.h>

#include "engine/audio/ClipSynthesizer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class OpenALAudioTest : public testing::Test {
protected:
    OpenALAudio::Options Options(bool nullDevice) {
        return {nullDevice, [this](std::string_view line) { log_.emplace_back(line); }};
    }

    // Polls until the voice ends, as the device's own clock runs.
    static bool EndsWithin(OpenALAudio& audio, VoiceId voice, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            audio.Update(0.01f);
            if (!audio.IsPlaying(voice)) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::vector<std::string> log_;
};

TEST_F(OpenALAudioTest, PlaysLoopsAndPausesOnTheNullDevice) {
    OpenALAudio audio(Options(true));
    EXPECT_TRUE(audio.onNullDevice());
    EXPECT_FALSE(audio.deviceName().empty());

    VoiceParams hum;
    hum.loop = true;
    hum.spatial = true;
    hum.position = {3, 0, 10};
    const VoiceId loop = audio.Play(ClipSynthesizer::Make("engine"), hum);
    ASSERT_NE(loop, 0u);
    audio.SetListener({0, 1.7f, 0}, math::Euler(0, 45, 0));
    hum.pitch = 0;  // a frozen time scale must not upset the device
    hum.volume = 0.3f;
    audio.SetParams(loop, hum);

    // Paused, a short click started now cannot end.
    audio.SetPaused(true);
    EXPECT_TRUE(audio.paused());
    const VoiceId click = audio.Play(ClipSynthesizer::Make("click"), VoiceParams{});
    ASSERT_NE(click, 0u);
    std::this_thread::sleep_for(300ms);
    audio.Update(0.3f);
    EXPECT_TRUE(audio.IsPlaying(click));

    audio.SetPaused(false);
    EXPECT_TRUE(EndsWithin(audio, click, 3000ms));
    EXPECT_TRUE(audio.IsPlaying(loop));

    // The master volume is the listener's gain, untouched by pausing.
    audio.SetMasterVolume(0);
    audio.SetPaused(true);
    audio.SetPaused(false);
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    EXPECT_EQ(audio.masterVolume(), 0.0f);

    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    EXPECT_EQ(audio.errorCount(), 0);
    EXPECT_THAT(log_, testing::IsEmpty());
}

// Without a forced choice the default device is tried first; where it cannot open (no sound
// card) the backend says so and runs on the null device.
TEST_F(OpenALAudioTest, DefaultDeviceOrLoggedFallback) {
    const bool userChoseDrivers = std::getenv("ALSOFT_DRIVERS") != nullptr;
    OpenALAudio audio(Options(false));
    if (!userChoseDrivers) {
        const bool loggedFallback =
            !log_.empty() && log_[0].find("null device") != std::string::npos;
        EXPECT_EQ(audio.onNullDevice(), loggedFallback);
    }
    const VoiceId click = audio.Play(ClipSynthesizer::Make("click"), VoiceParams{});
    ASSERT_NE(click, 0u);
    EXPECT_TRUE(EndsWithin(audio, click, 3000ms));
    EXPECT_EQ(audio.errorCount(), 0);
}

TEST_F(OpenALAudioTest, StaleAndEmptyVoicesAreHarmless) {
    OpenALAudio audio(Options(true));
    EXPECT_EQ(audio.Play(nullptr, VoiceParams{}), 0u);
    EXPECT_EQ(audio.Play(std::make_shared<AudioClip>(), VoiceParams{}), 0u);
    audio.Stop(12345);
    audio.SetParams(12345, VoiceParams{});
    EXPECT_FALSE(audio.IsPlaying(12345));
    EXPECT_EQ(audio.errorCount(), 0);
}

} // namespace
} // namespace engine
