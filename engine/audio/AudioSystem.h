#pragma once
// The World's sound: owns the device, keeps the voices of every AudioSource where their objects
// are and the device's ears where the AudioListener is (once per frame, at drawing), and holds
// the global audio pause, which lasts across scene loads.
//
// A host installs it before loading scenes, together with the clips the scene files name:
//   engine::ClipSynthesizer::AddAll(world.assets());
//   world.AddSystem<engine::AudioSystem>(world, engine::OpenALAudio::Create({false, sink}));
// Otherwise the first enabled source or listener installs one with a silent NullAudio.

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

    /// The world's audio system; if the host installed none, one with a silent NullAudio.
    static AudioSystem& Of(World& world);
    /// Registers "AudioSource" and "AudioListener" for scene files.
    static void RegisterComponents(ComponentRegistry& registry);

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

} // namespace engine
