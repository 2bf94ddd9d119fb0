#pragma once
// The behaviour of a hit-sound object: plays one of its clips once at the pitch of the time
// scale (not below 0.5 at the start), then lets the pitch follow the time scale, so a hit in slow
// motion sounds deep and slow.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

namespace game {

class AS_SoundOnHit : public engine::Behaviour {
public:
    /// The audio source of its object, taken before the first frame.
    engine::Ref<engine::AudioSource> audiosource;
    /// Clips to choose from (copied from the zone).
    std::vector<std::shared_ptr<engine::AudioClip>> Sounds;

    static void Fields(engine::FieldSet<AS_SoundOnHit>& f);

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
