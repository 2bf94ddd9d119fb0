/*
 * Needs an AudioSource on its own object: Start looks it up, Update reuses it, and without it or
 * any clips neither makes a sound.
 */
#include "game/damage/AS_SoundOnHit.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

void AS_SoundOnHit::Fields(engine::FieldSet<AS_SoundOnHit>& f) {
    f("audiosource", &AS_SoundOnHit::audiosource)("Sounds", &AS_SoundOnHit::Sounds);
}

void AS_SoundOnHit::Start() {
    audiosource = gameObject().GetComponent<engine::AudioSource>();
    if (!audiosource || Sounds.empty()) return;
    engine::World& w = world();
    // At a time scale of 0.3 the clip starts at pitch 0.5, and Update then lowers it to 0.3.
    audiosource->pitch = std::max(w.time().timeScale(), 0.5f);
    const auto pick = static_cast<std::size_t>(w.random().Range(0, static_cast<int>(Sounds.size())));
    audiosource->PlayOneShot(Sounds[pick], 1);
}

void AS_SoundOnHit::Update() {
    if (audiosource && !Sounds.empty()) audiosource->pitch = world().time().timeScale();
}

} // namespace game
