#pragma once
// A sound emitter on a scene object: one main clip (Play, Stop, loop) and any number of
// one-shots on top, each heard from the object's position when spatial.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class AudioSource : public Component {
public:
    /// The main clip, played by Play (and on enable when playOnAwake).
    std::shared_ptr<AudioClip> clip;
    /// 0..1; scales one-shots too. Changes apply to sounding voices at the next drawing.
    float volume = 1;
    /// Playback speed: 1 normal, 0.5 an octave down; applies to one-shots too. Must be > 0.
    float pitch = 1;
    /// The main clip starts over at its end.
    bool loop = false;
    /// Play the main clip whenever the source becomes enabled and active.
    bool playOnAwake = true;
    /// Heard from the object's position; otherwise the same wherever the listener is.
    bool spatial = false;

    static void Fields(FieldSet<AudioSource>& f);

    /// Starts the main clip from its beginning (restarting it if it sounds). Needs a clip and
    /// an enabled, active source; otherwise nothing plays.
    void Play();
    /// Stops the main clip and every one-shot of this source.
    void Stop();
    /// Plays `oneShot` once at volume × volumeScale, on top of whatever this source plays; the
    /// main clip goes on. Never loops.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// Whether the main clip sounds (one-shots do not count). Stays true under the global pause.
    bool isPlaying() const;

    /// Called by the AudioSystem each frame: forgets ended voices and applies the fields and pose.
    void Sync(AudioBackend& backend);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    VoiceParams ParamsFor(float volumeScale, bool loops) const;
    /// The backend, if a world with an AudioSystem is there (not during teardown).
    AudioBackend* Backend() const;

    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
