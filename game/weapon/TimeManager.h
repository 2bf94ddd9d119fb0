#pragma once
// The game's slow motion during a shot: sets a slow time scale together with a matching physics
// step, and lets the scale creep back up with real time.
//
// Scene order matters: the rise runs in this behaviour's Update, and the rifle's per-frame check
// (Gun, which restores 1 while no bullet flies) must step after it, so play between shots runs at
// time scale 1. The gameplay rig puts this behaviour on the player, after the view controller and
// before the rifles.
//
// Requests, the rise and the rifle's check act only while the level is in play (LevelInPlay): the
// briefing's hold, the pause and the two ends of a level set their own time scales, which the
// shot's slow motion must not undo. The time scale itself belongs to the world's clock
// (engine::Time::SetTimeScale), which moves the physics step with it.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class TimeManager : public engine::Behaviour {
public:
    /// The last time-scale factor requested (1 = normal speed, 0.01 = launch slow motion).
    float slowDownFactor = 1;
    /// The last duration requested; the time scale rises by 1/slowDownLength per real second.
    /// Typical 300..400 during a shot (nearly constant), 1 after a shot.
    float slowDownLength = 1;

    /// Largest time scale the per-frame rise reaches.
    static constexpr float kRiseLimit = 0.5f;
    /// Smallest time scale the per-frame rise leaves.
    static constexpr float kSmallestScale = 0.000001f;
    /// Sets the time scale to `timeValue` (the clock moves the physics step with it, so physics
    /// keeps 50 steps per real second); later frames raise the scale by 1/`duration` per real
    /// second. Ignored while the level is not in play.
    void DoSlowotion(float timeValue, float duration);
    /// The objective was dismissed, play is not paused and the level has not ended.
    static bool LevelInPlay();

    static void Fields(engine::FieldSet<TimeManager>& f) {
        f("slowDownFactor", &TimeManager::slowDownFactor, engine::FieldRange::Between(0, 1))(
            "slowDownLength", &TimeManager::slowDownLength, engine::FieldRange::Above(0));
    }

protected:
    void Update() override;
};

} // namespace game
