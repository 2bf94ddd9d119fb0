#pragma once
// A dying-animal prop: before its first frame it sets its Animation's clip "deer_died" to play
// at `animationSpeed` and removes its object 5 s of game time later, whatever the clip does.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class DestroyObject : public engine::Behaviour {
public:
    /// The object's own Animation (taken before the first frame).
    engine::Ref<engine::Animation> anim;
    /// Playback speed of the death clip.
    float animationSpeed = 1;

    static constexpr const char* kDeathClip = "deer_died";
    /// Game seconds the prop lasts.
    static constexpr float kLifetime = 5;

    static void Fields(engine::FieldSet<DestroyObject>& f) {
        f("anim", &DestroyObject::anim)("animationSpeed", &DestroyObject::animationSpeed);
    }

protected:
    void Start() override;
};

} // namespace game
