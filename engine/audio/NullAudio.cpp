/*
 * Simulates playback with a clock per voice instead of sound. Play files a record and opens a
 * voice, and Update advances the clocks and drops voices that reach their end. A voice counts as
 * playing for as long as it is in the map.
 */
#include "engine/audio/NullAudio.h"

#include <cmath>

namespace engine {

VoiceId NullAudio::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip || clip->samples.empty()) return 0;
    const VoiceId id = nextVoice_++;
    // Must precede the move below, which leaves `clip` empty.
    played_.push_back({id, clip->name, params});
    if (played_.size() > kRecordedPlays) played_.pop_front();
    ++playCount_;
    voices_.emplace(id, Voice{std::move(clip), params, 0.0});
    return id;
}

void NullAudio::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudio::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudio::SetListener(const Vec3& position, const Quat& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void NullAudio::Update(float realSeconds) {
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double length = v.clip->length();
        // Pitch scales clip time: 0.1 s at pitch 2 advances 0.2 s.
        v.seconds += static_cast<double>(realSeconds) * v.params.pitch;
        if (v.seconds < length) {
            ++it;
        } else if (v.params.loop) {
            // Keeps the overshoot: 2.5 s into a 1 s loop becomes 0.5.
            v.seconds = std::fmod(v.seconds, length);
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

const NullAudio::Voice* NullAudio::voice(VoiceId id) const {
    const auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

} // namespace engine
