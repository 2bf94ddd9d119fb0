/*
 * Connects the audio components to one backend. Components add and remove themselves as they are
 * enabled and disabled. OnDraw then advances the backend, places the ears and lets each source
 * sync its voices. The lists hold Refs, and dead ones are swept out before use.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// A null backend is replaced by NullAudio, so backend() has an object to return.
AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<NullAudio>()) {}

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* system = world.GetSystem<AudioSystem>()) return *system;
    World::ModuleNotInstalled("audio");
}

void audio::RegisterComponents(ComponentRegistry& registry) {
    registry.Add<AudioSource>("AudioSource");
    registry.Add<AudioListener>("AudioListener");
}

void AudioSystem::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.emplace_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, Ref<AudioSource>(&source)); }

void AudioSystem::Add(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.emplace_back(&listener);
}

void AudioSystem::Remove(AudioListener& listener) { std::erase(listeners_, Ref<AudioListener>(&listener)); }

void AudioSystem::OnDraw() {
    // Runs first, so voices that have ended are already released when the sources sync.
    backend_->Update(world_.time().realDeltaTime());

    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    // With no listener left, the backend keeps the last pose it was given.
    if (!listeners_.empty()) {
        const Transform& ears = listeners_.front()->transform();
        backend_->SetListener(ears.position(), ears.rotation());
    }

    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (const Ref<AudioSource>& source : sources_) source->Sync(*backend_);
}

} // namespace engine
