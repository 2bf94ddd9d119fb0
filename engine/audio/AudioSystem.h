#pragma once
// The World's sound: owns the device, keeps the voices of every AudioSource where their objects
// are and the device's ears where the AudioListener is (once per frame, at drawing), and holds
// the global audio pause, which lasts across scene loads.
//
// The host installs it with the other modules before loading scenes, together with the clips
// the scene files name:
//   engine::ClipSynthesizer::AddAll(world.assets());
//   engine::InstallModules(world, {.audio = engine::OpenALAudio::Create({false, sink})});

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AudioListener;
class AudioSource;
class ComponentRegistry;

class AudioSystem final : public WorldSystem {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);

    /// The world's audio system (installed by the host: engine::InstallModules); throws naming
    /// the module if it is not installed.
    static AudioSystem& Of(World& world);

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }

    /// The global pause: every voice holds, including ones started while paused.
    void SetPaused(bool paused) { backend_->SetPaused(paused); }
    bool paused() const { return backend_->paused(); }

    /// The master volume (0 silent .. 1 full), apart from the pause: a muted game stays muted
    /// through every pause and resume, and lasts across scene loads.
    void SetMasterVolume(float volume) { backend_->SetMasterVolume(volume); }
    float masterVolume() const { return backend_->masterVolume(); }

    /// Called by the components as they are enabled and disabled.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);

    /// Releases ended voices, then moves voices and the listener to this frame's poses.
    void OnDraw() override;

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
};

namespace audio {
/// Registers "AudioSource" and "AudioListener" for scene files.
void RegisterComponents(ComponentRegistry& registry);
} // namespace audio

} // namespace engine
