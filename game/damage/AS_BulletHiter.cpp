/*
 * Settles which object a hit zone belongs to and, on a hit, spawns effect and sound objects that
 * are given their timed removal as they are made.
 */
#include "game/damage/AS_BulletHiter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/AS_SoundOnHit.h"

namespace game {

void AS_BulletHiter::Awake() {
    if (!RootObject) RootObject = &transform().root().gameObject();
}

void AS_BulletHiter::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    if (!DecayFX) return;
    engine::World& w = world();
    engine::GameObject& effect = w.Instantiate(*DecayFX, hit.point, engine::Quat{1, 0, 0, 0});
    // Tips the bullet's direction downward: a level flight (0, 0, 1) becomes (0, -0.2, 1), about
    // 11 degrees below the horizontal.
    effect.transform().SetRotation(engine::math::LookRotation(bullet.transform().forward() - engine::math::kUp * 0.2f));
    w.Destroy(effect, DecayDuration);
}

void AS_BulletHiter::AddAudio(const engine::Vec3& point) {
    engine::World& w = world();
    engine::GameObject& sound = w.CreateObject(kSoundObjectName);
    sound.transform().SetPosition(point);
    // The source must stay silent by itself, because AS_SoundOnHit picks the clip and plays it
    // from Start.
    sound.AddComponent<engine::AudioSource>().playOnAwake = false;
    sound.AddComponent<AS_SoundOnHit>().Sounds = Sounds;
    w.Destroy(sound, kSoundSeconds);
}

} // namespace game
