#pragma once
// Sound through OpenAL Soft. With no usable sound device the game still runs, on OpenAL Soft's
// silent null device, which keeps time like a real one (voices end, loops go on).

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

class OpenALAudio final : public AudioBackend {
public:
    struct Options {
        /// Use the silent null device from the start (headless runs, tests).
        bool nullDevice = false;
        /// Receives device choice and OpenAL errors.
        Log::Sink log;
    };

    /// Opens the default device. OpenAL Soft chooses its drivers once per process, at the first
    /// call; so before that first call this checks, in a short-lived child process, that the
    /// default device opens, and falls back to the null device if it does not (the user's own
    /// ALSOFT_DRIVERS is respected). Later instances in the same process keep that choice.
    /// Throws std::runtime_error when no device opens at all.
    explicit OpenALAudio(Options options);
    ~OpenALAudio() override;

    /// An OpenALAudio, or a NullAudio (with a log line) if no device opens at all.
    static std::unique_ptr<AudioBackend> Create(Options options);

    /// The device's own name, e.g. "OpenAL Soft" or "No Output".
    const std::string& deviceName() const;
    /// Whether the silent null driver was chosen for this process.
    bool onNullDevice() const;
    /// OpenAL errors met so far (each also logged).
    int errorCount() const;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void SetPaused(bool paused) override;
    bool paused() const override;
    void SetMasterVolume(float volume) override;
    float masterVolume() const override;
    void Update(float realSeconds) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
