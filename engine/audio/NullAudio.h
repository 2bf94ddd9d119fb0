#pragma once
// A silent sound device that records what it was asked to play. Voices run on the real seconds
// given to Update, at their pitch, so one-shots end and loops go on as they would on a device.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudio final : public AudioBackend {
public:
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

    /// Every Play so far, in order.
    const std::vector<PlayRecord>& played() const { return played_; }
    /// The voice if it still sounds, else nullptr.
    const Voice* voice(VoiceId id) const;
    /// Voices still sounding, by id.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Vec3& listenerPosition() const { return listenerPosition_; }
    const Quat& listenerRotation() const { return listenerRotation_; }

private:
    std::map<VoiceId, Voice> voices_;
    std::vector<PlayRecord> played_;
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
    float masterVolume_ = 1;
    Vec3 listenerPosition_{0};
    Quat listenerRotation_{1, 0, 0, 0};
};

} // namespace engine
