#pragma once
// A readable running account of a level played headless: the mission, every shot with the zone
// it struck and the distance, kills, the time left, and the result with the saved unlock. It
// watches the game from the frame loop (a module of the world), so it reports whatever drives the
// game: scenario steps or a player. Written for the demo; lines go to a stdio stream (none: it
// only counts, for the bot's table).

#include <cstdio>
#include <cstdint>
#include <set>
#include <vector>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {
class AS_Bullet;
}

namespace app {

class ShotAccount final : public engine::WorldSystem {
public:
    /// `out` may be null: nothing is written, the counts are kept.
    ShotAccount(engine::World& world, std::FILE* out) : world_(world), out_(out) {}

    /// Since the scene was loaded: shots fired, the bullet-camera ones among them, and kills.
    int shots() const { return shotCount_; }
    int bulletCameraShots() const { return bulletCameraShots_; }
    int kills() const { return kills_ - killsBefore_; }

    /// Looks for new shots, hits and kills after each physics step (before hit bullets go).
    void OnPhysicsStep(float stepSeconds) override;
    /// The mission when play starts, and the result once the level ended.
    void OnEndOfFrame() override;
    /// A new scene (a restart): the account starts over.
    void OnSceneUnloading() override;

private:
    void Line(const std::string& text);
    void ReportShot(game::AS_Bullet& bullet);
    void ReportHits(game::AS_Bullet& bullet);
    void ReportKills();
    void ReportMission();
    void ReportResult();
    std::string TimeLeft() const;

    engine::World& world_;
    std::FILE* out_;
    // Whole ids (slot and generation): a new bullet may take the slot of one already gone.
    std::set<std::uint64_t> shots_;                           // bullets already reported
    std::set<std::pair<std::uint64_t, std::uint64_t>> hits_;  // (bullet, collider) pairs already reported
    int shotCount_ = 0;
    int bulletCameraShots_ = 0;
    int kills_ = 0;
    int killsBefore_ = 0;
    bool missionTold_ = false;
    bool resultTold_ = false;
};

} // namespace app
