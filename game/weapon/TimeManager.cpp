/*
 * Applies a requested time scale and then raises it a little every frame, both only while the
 * level is in play. A request also stores the length that sets the speed of the rise.
 */
#include "game/weapon/TimeManager.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {

void TimeManager::DoSlowotion(float timeValue, float duration) {
    if (!LevelInPlay()) return;
    slowDownFactor = timeValue;
    slowDownLength = duration;
    world().time().SetTimeScale(timeValue);
}

bool TimeManager::LevelInPlay() {
    if (!GlobalScripts::GameStarted) return false;
    const GamePlay_UI_Handler* screen = GamePlay_UI_Handler::instance.get();
    return !screen || !screen->levelEnded();
}

void TimeManager::Update() {
    if (!LevelInPlay()) return;
    engine::Time& time = world().time();
    // Real time keeps the rise independent of the scale it changes: with length 400, a 0.02 s
    // frame adds 0.00005.
    const float risen = time.timeScale() + (1.0f / slowDownLength) * time.realDeltaTime();
    time.SetTimeScale(engine::math::Clamp(risen, kSmallestScale, kRiseLimit));
}

} // namespace game
