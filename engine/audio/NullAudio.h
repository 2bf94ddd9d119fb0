#pragma once
// A silent sound device that records what it was asked to play. Voices run on the real seconds
// given to Update, at their pitch, so one-shots end and loops go on as they would on a device.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudio final : public AudioBackend {
public:
    /// Plays kept in the record; older ones are dropped, so long headless runs stay flat.
    static constexpr std::size_t kRecordedPlays = 256;

    /// One call of Play, as it was made.
    struct PlayRecord {
        VoiceId voice;
        std::string clip;
        VoiceParams params;
    };
    /// A voice still sounding.
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        /// Clip time reached, in seconds (wraps for a loop).
        double seconds = 0;
    };

    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }
    void SetMasterVolume(float volume) override { masterVolume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
    float masterVolume() const override { return masterVolume_; }
    void Update(float realSeconds) override;

    /// The last kRecordedPlays calls of Play, oldest first.
    const std::deque<PlayRecord>& played() const { return played_; }
    /// Calls of Play so far (including those dropped from the record).
    std::uint64_t playCount() const { return playCount_; }
    /// The voice if it still sounds, else nullptr.
    const Voice* voice(VoiceId id) const;
    /// Voices still sounding, by id.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Vec3& listenerPosition() const { return listenerPosition_; }
    const Quat& listenerRotation() const { return listenerRotation_; }

private:
    std::map<VoiceId, Voice> voices_;
    std::deque<PlayRecord> played_;
    std::uint64_t playCount_ = 0;
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
    float masterVolume_ = 1;
    Vec3 listenerPosition_{0};
    Quat listenerRotation_{1, 0, 0, 0};
};

} // namespace engine
