#include "game/weapon/TimeManager.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game {

void TimeManager::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    engine::Time& time = world().time();
    time.SetTimeScale(timeValue);
    time.SetPhysicsStep(time.timeScale() * kNormalPhysicsStep);
}

void TimeManager::Update() {
    engine::Time& time = world().time();
    // The physics step is deliberately left alone: only requests set it.
    const float risen = time.timeScale() + (1.0f / slowDownLength) * time.realDeltaTime();
    time.SetTimeScale(engine::math::Clamp(risen, kSmallestScale, kRiseLimit));
}

} // namespace game
