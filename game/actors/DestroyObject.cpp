/*
 * Sets up the prop once in Start; removal is scheduled even when the Animation or its clip is
 * missing.
 */
#include "game/actors/DestroyObject.h"

#include "engine/anim/AnimationState.h"
#include "engine/core/World.h"

namespace game {

void DestroyObject::Start() {
    anim = gameObject().GetComponent<engine::Animation>();
    if (anim)
        if (engine::AnimationState* death = anim->State(kDeathClip)) death->SetSpeed(animationSpeed);
    world().Destroy(gameObject(), kLifetime);
}

} // namespace game
