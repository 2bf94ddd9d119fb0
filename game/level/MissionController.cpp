/*
 * Fills a mission level with its targets at start and moves the player rig to a post on request.
 * Start collects the points first, then Target_Instantiater walks the kinds and calls
 * EnemyGenerator for each copy, and the enable and disable lists are applied last. EnemyGenerator
 * can also be called from scene data, so it checks its own index and reports failure through the
 * running count notPlaced_ instead of a return value.
 */
#include "game/level/MissionController.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "game/level/FreePointDraw.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {
namespace {

std::vector<engine::Ref<engine::GameObject>> ChildrenOf(const engine::Ref<engine::GameObject>& root) {
    std::vector<engine::Ref<engine::GameObject>> children;
    if (root)
        for (engine::Transform* child : root->transform().children()) children.emplace_back(&child->gameObject());
    return children;
}

} // namespace

void MissionController::Fields(engine::FieldSet<MissionController>& f) {
    using M = MissionController;
    f("isallocated", &M::isallocated)("Targets_Root", &M::Targets_Root)("Player_Root", &M::Player_Root)(
        "Total_TargetCount", &M::Total_TargetCount)("MainPlayer", &M::MainPlayer)(
        "TargetCount", &M::TargetCount, engine::FieldRange::AtLeast(0))("TargetsObject", &M::TargetsObject)(
        "RandomPostions", &M::RandomPostions)("PlayerPostions", &M::PlayerPostions)("PlayerPosNo", &M::PlayerPosNo)(
        "EnableObjects", &M::EnableObjects)("DisableObjects", &M::DisableObjects);
}

void MissionController::Start() {
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    // Needs the points and flags built just above; with none of them each copy would count as not
    // placed.
    Target_Instantiater();
    for (const auto& object : EnableObjects)
        if (object) object->SetActive(true);
    // Applied second, so an object named in both lists ends up hidden.
    for (const auto& object : DisableObjects)
        if (object) object->SetActive(false);
}

void MissionController::AssignedTarget_RandomPostion(int /*TempIndex*/) {
    RandomPostions = ChildrenOf(Targets_Root);
    isallocated.assign(RandomPostions.size(), 0);
}

void MissionController::AssignedPlayer_RandomPostion(int /*TempIndex*/) { PlayerPostions = ChildrenOf(Player_Root); }

void MissionController::Target_Instantiater() {
    if (Total_TargetCount <= 0) return;
    // notPlaced_ also holds failures of earlier calls, so the difference gives this run's share.
    // With TargetCount [2, 1] and two free points, asked is 3 and missing is 1.
    const int notPlacedBefore = notPlaced_;
    int asked = 0;
    for (std::size_t kind = 0; kind < TargetCount.size(); ++kind)
        for (int copy = 0; copy < TargetCount[kind]; ++copy) {
            ++asked;
            EnemyGenerator(static_cast<int>(kind));
        }
    if (const int missing = notPlaced_ - notPlacedBefore; missing > 0)
        world().log().Write(fmt::format("{}: MissionController could not place {} of {} targets ({} spawn points)",
                                        engine::PathOf(gameObject()), missing, asked, RandomPostions.size()));
}

void MissionController::EnemyGenerator(int TargetIndex) {
    // The range is tested before the entry is read, and an empty entry counts as unknown too.
    const bool known = TargetIndex >= 0 && TargetIndex < static_cast<int>(TargetsObject.size()) &&
                       TargetsObject[static_cast<std::size_t>(TargetIndex)];
    if (!known) {
        // Reported once for the component, whichever kind came first; later failures only raise
        // notPlaced_.
        if (!reportedKind_)
            world().log().Write(fmt::format("{}: MissionController has no template for target kind {}",
                                            engine::PathOf(gameObject()), TargetIndex));
        reportedKind_ = true;
        ++notPlaced_;
        return;
    }
    // With every point taken the copy is not placed (a draw waiting for a free point would never end).
    const auto point = FreePointDraw::Take(isallocated, world().random());
    if (!point || !RandomPostions[*point]) {
        ++notPlaced_;
        return;
    }
    const engine::Transform& spawn = RandomPostions[*point]->transform();
    engine::GameObject& copy =
        world().Instantiate(*TargetsObject[static_cast<std::size_t>(TargetIndex)], spawn.position(), spawn.rotation());
    GamePlay_UI_Handler::CountCreatedTargets(copy);
    ++placed_;
}

void MissionController::ActiveMainPlayer(engine::GameObject& player) {
    // Remembered even when there is no valid post; in that case the player is neither moved nor
    // activated.
    MainPlayer = &player;
    if (PlayerPosNo < 0 || PlayerPosNo >= static_cast<int>(PlayerPostions.size()) || !PlayerPostions[PlayerPosNo]) return;
    const engine::Transform& post = PlayerPostions[static_cast<std::size_t>(PlayerPosNo)]->transform();
    player.transform().SetPosition(post.position());
    player.transform().SetRotation(post.rotation());
    player.SetActive(true);
}

} // namespace game
