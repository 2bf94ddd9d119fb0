/*
 * Turns a source's fields into voices on the backend, of which it keeps only the ids. Play and
 * PlayOneShot start voices, Sync refreshes or forgets them each frame, and Stop ends them all.
 * Starting goes through AudioSystem::Of, which throws without the module; stopping and querying go
 * through Backend() and do nothing when there is no system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::Fields(FieldSet<AudioSource>& f) {
    f("clip", &AudioSource::clip)("volume", &AudioSource::volume, FieldRange::AtLeast(0))(
        "pitch", &AudioSource::pitch, FieldRange::Above(0))("loop", &AudioSource::loop)(
        "playOnAwake", &AudioSource::playOnAwake)("spatial", &AudioSource::spatial);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioBackend& backend = AudioSystem::Of(world()).backend();
    // Without this the old main voice would sound on with its id lost, beyond the reach of Stop
    // and Sync.
    backend.Stop(voice_);
    voice_ = backend.Play(clip, ParamsFor(1, loop));
}

void AudioSource::Stop() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    backend->Stop(voice_);
    voice_ = 0;
    for (const OneShot& shot : oneShots_) backend->Stop(shot.voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // A voice of 0 means the clip could not start, so there is nothing to track.
    if (VoiceId voice = AudioSystem::Of(world()).backend().Play(oneShot, ParamsFor(volumeScale, false)))
        oneShots_.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const {
    const AudioBackend* backend = Backend();
    return backend && voice_ && backend->IsPlaying(voice_);
}

void AudioSource::Sync(AudioBackend& backend) {
    if (voice_ && !backend.IsPlaying(voice_)) voice_ = 0;
    std::erase_if(oneShots_, [&](const OneShot& shot) { return !backend.IsPlaying(shot.voice); });
    if (voice_) backend.SetParams(voice_, ParamsFor(1, loop));
    for (const OneShot& shot : oneShots_) backend.SetParams(shot.voice, ParamsFor(shot.volumeScale, false));
}

void AudioSource::OnEnable() {
    AudioSystem::Of(world()).Add(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* system = world().GetSystem<AudioSystem>()) system->Remove(*this);
}

VoiceParams AudioSource::ParamsFor(float volumeScale, bool loops) const {
    VoiceParams params;
    // Clamped after multiplying: volume 0.8 with a scale of 2 gives 1, not 1.6.
    params.volume = std::clamp(volume * volumeScale, 0.0f, 1.0f);
    params.pitch = pitch;
    params.loop = loops;
    params.spatial = spatial;
    params.position = transform().position();
    return params;
}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* system = world().GetSystem<AudioSystem>();
    return system ? &system->backend() : nullptr;
}

} // namespace engine
