/*
 * Enrols the listener with the world's AudioSystem; enabling requires that system, disabling
 * tolerates its absence.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() { AudioSystem::Of(world()).Add(*this); }

void AudioListener::OnDisable() {
    if (AudioSystem* system = world().GetSystem<AudioSystem>()) system->Remove(*this);
}

} // namespace engine
