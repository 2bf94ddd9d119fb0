#pragma once
// Places a mission level's targets at random: for every kind of target it makes the asked
// number of copies, each on its own spawn point drawn by the free-point draw (FreePointDraw),
// then shows and hides two lists of objects. The spawn points are the children of Targets_Root,
// the player posts those of Player_Root. Targets (DamageManagers) in the copies join the level's
// count of targets to kill. With fewer free points than copies it places what fits and says in
// the log how many it could not.
//
//   {"type": "MissionController", "Targets_Root": "/Level_05/Mission/Spawns",
//    "Player_Root": "/Level_05/Mission/Posts", "Total_TargetCount": 3,
//    "TargetCount": [2, 1], "TargetsObject": ["Target_Suit", "Target_Guard"],
//    "EnableObjects": ["/Level_05/Mission/Checkpoint"], "DisableObjects": []}
//
// Total_TargetCount only switches the placement on (above 0); TargetCount gives the copies per
// kind, TargetsObject the kind's template. Placement happens before the first frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/core/Template.h"

namespace game {

class MissionController : public engine::Behaviour {
public:
    /// One flag per spawn point: 0 free, 1 taken; built before the first frame.
    std::vector<std::int32_t> isallocated;
    /// Parent of the spawn points.
    engine::Ref<engine::GameObject> Targets_Root;
    /// Parent of the player posts.
    engine::Ref<engine::GameObject> Player_Root;
    /// Placement runs only when this is above 0; it does not limit the count.
    int Total_TargetCount = 0;
    /// The player rig last placed by ActiveMainPlayer.
    engine::Ref<engine::GameObject> MainPlayer;
    /// Copies per target kind.
    std::vector<int> TargetCount;
    /// Template of each target kind, indexed like TargetCount.
    std::vector<std::shared_ptr<const engine::Template>> TargetsObject;
    /// The spawn points and the player posts, built before the first frame.
    std::vector<engine::Ref<engine::GameObject>> RandomPostions;
    std::vector<engine::Ref<engine::GameObject>> PlayerPostions;
    /// Post used by ActiveMainPlayer.
    int PlayerPosNo = 0;
    /// Shown, then hidden, after placement.
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;

    static void Fields(engine::FieldSet<MissionController>& f);
    /// The operations scene data may call: see engine/core/Operations.h.
    static void Operations(engine::OperationSet<MissionController>& o) {
        o("Target_Instantiater", &MissionController::Target_Instantiater)(
            "EnemyGenerator", &MissionController::EnemyGenerator,
            engine::IndexInto(&MissionController::TargetsObject, "TargetsObject"));
    }

    /// Places TargetCount[k] copies of every kind k, in kind order (when Total_TargetCount > 0).
    void Target_Instantiater();
    /// Places one copy of kind `TargetIndex` on a free spawn point.
    void EnemyGenerator(int TargetIndex);
    /// Collect the spawn points and the player posts (the argument is not used).
    void AssignedTarget_RandomPostion(int TempIndex);
    void AssignedPlayer_RandomPostion(int TempIndex);
    /// Puts `player` on post PlayerPosNo (position, then rotation) and activates it.
    void ActiveMainPlayer(engine::GameObject& player);

    /// Copies placed so far, and copies asked for that found no free point or no template.
    int placed() const { return placed_; }
    int notPlaced() const { return notPlaced_; }

protected:
    void Start() override;

private:
    int placed_ = 0;
    int notPlaced_ = 0;
    bool reportedKind_ = false;
};

} // namespace game
