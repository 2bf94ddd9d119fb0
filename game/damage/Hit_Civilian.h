#pragma once
// A civilian's hit zone: a shot civilian stops and falls, every civilian of the level stops
// walking, and the level fails 2.8 s of game time later with "You Killed the Civilian…!".

#include "game/damage/AS_BulletHiter.h"

namespace game {

class Hit_Civilian : public AS_BulletHiter {
public:
    /// A civilian has been shot in this level; cleared when any civilian zone starts.
    static inline bool CivilianDead = false;

    /// Game seconds between the hit and the failure.
    static constexpr float kFailDelay = 2.8f;
    /// The failure reason shown on the failed panel.
    static constexpr const char* kFailText = "You Killed the Civilian…!";
    /// Registered type names of the movers a shot civilian loses: the navigation agent, the
    /// walk-to-goal behaviour that steers it, the flee behaviour, and the waypoint path mover.
    static constexpr const char* kNavigationAgentType = "NavMeshAgent";
    static constexpr const char* kWalkToGoalType = "WalkToGoal";
    static constexpr const char* kFleeType = "Civilian_run_AI";
    static constexpr const char* kWaypointMoverType = "WaypointMover";

    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
    /// Fails the level (the delayed call of a hit).
    void LevelFailed();

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
