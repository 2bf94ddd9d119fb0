#pragma once
// The sound device behind the AudioSystem. A voice is one playing instance of a clip; the device
// mixes every voice at the listener. NullAudio records instead of sounding (headless runs and
// tests); OpenALAudio plays through OpenAL Soft.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

/// Names a voice; 0 is "no voice". Ids are never reused, so a stale id simply reads as stopped.
using VoiceId = std::uint32_t;

/// How a voice sounds; may change while it plays.
struct VoiceParams {
    /// Gain, 0 (silent) .. 1 (full).
    float volume = 1;
    /// Playback speed factor: 1 normal, 0.5 an octave lower and twice as long. Must be > 0.
    float pitch = 1;
    /// Starts over at the end instead of ending.
    bool loop = false;
    /// Heard from `position` relative to the listener; otherwise the same everywhere.
    bool spatial = false;
    /// World position in units; used when spatial.
    Vec3 position{0};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` from its beginning on a new voice. Returns 0 if it could not start.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    /// Ends the voice at once; unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// From Play until the clip ends (a looping voice never does) or Stop; stays true while paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    /// The ears: world position and rotation (+Z forward, +Y up, +X right).
    virtual void SetListener(const Vec3& position, const Quat& rotation) = 0;

    /// Holds every voice where it is, including voices started while paused, until unpaused.
    virtual void SetPaused(bool paused) = 0;
    virtual bool paused() const = 0;

    /// Gain of everything heard, 0 (silent) .. 1 (full); kept apart from the pause, so pausing
    /// and resuming never changes it. Values outside 0..1 are clamped.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    /// Once per frame with the frame's real seconds; voices that ended are released.
    virtual void Update(float realSeconds) = 0;
};

} // namespace engine
