#pragma once
// A hit zone: the behaviour on a collider of a target that the bullet may strike. It decides
// what a hit on that part means; this base plays no damage, only the decay effect. Every ray of
// the shooting code that looks for a target treats a collider whose object carries one as a
// target.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
struct AudioClip;
struct RaycastHit;
} // namespace engine

namespace game {

class AS_Bullet;

class AS_BulletHiter : public engine::Behaviour {
public:
    /// Impact effect the bullet spawns at a hit on this zone; may be empty.
    std::shared_ptr<const engine::Template> ParticleHit;
    /// The target the zone belongs to; its top-level ancestor when left empty.
    engine::Ref<engine::GameObject> RootObject;
    /// Effect spawned at the hit point by the zone's hit handling; may be empty.
    std::shared_ptr<const engine::Template> DecayFX;
    /// Seconds (game time) before that effect is removed.
    float DecayDuration = 10;
    /// Hit sounds; one is picked at random per hit.
    std::vector<std::shared_ptr<engine::AudioClip>> Sounds;

    /// Name of the hit-sound object and seconds before it is removed.
    static constexpr const char* kSoundObjectName = "SoundHit";
    static constexpr float kSoundSeconds = 3;

    /// Called by the bullet once per processed hit on this zone; the base spawns the decay effect.
    virtual void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet);
    /// Plays one of the zone's sounds at a world point, on an object of its own.
    void AddAudio(const engine::Vec3& point);

    /// The zone fields, for this class and every zone class.
    template <class T>
    static void Fields(engine::FieldSet<T>& f) {
        f("ParticleHit", &AS_BulletHiter::ParticleHit)("RootObject", &AS_BulletHiter::RootObject)(
            "DecayFX", &AS_BulletHiter::DecayFX)(
            "DecayDuration", &AS_BulletHiter::DecayDuration, engine::FieldRange::AtLeast(0))(
            "Sounds", &AS_BulletHiter::Sounds);
    }

protected:
    void Awake() override;
};

} // namespace game
