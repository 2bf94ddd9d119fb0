#pragma once
// A civilian's hit zone: a shot civilian stops and falls, every civilian of the level stops
// walking, and the level fails 2.8 s of game time later with "You Killed the Civilian…!".
// Walking is whatever movers the civilian carries (navigation agent, walk-to-goal and flee
// behaviours, path mover): each implements engine::Mover and is stopped through it.

#include <cstddef>

#include "game/damage/AS_BulletHiter.h"
#include "engine/core/StaticFields.h"

namespace game {

class Hit_Civilian : public AS_BulletHiter {
public:
    /// A civilian has been shot in this level; cleared when any civilian zone starts.
    static inline bool CivilianDead = false;
    static void Statics(engine::StaticSet<Hit_Civilian>& s) { s("CivilianDead", &CivilianDead); }

    /// Game seconds between the hit and the failure.
    static constexpr float kFailDelay = 2.8f;
    /// The failure reason shown on the failed panel.
    static constexpr const char* kFailText = "You Killed the Civilian…!";
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
    /// Fails the level (the delayed call of a hit).
    void LevelFailed();

protected:
    void Start() override;
    void Update() override;

private:
    /// Stops every mover of the civilian; returns how many there were.
    std::size_t StopCivilian() const;
    bool reportedNoMover_ = false;
};

} // namespace game
