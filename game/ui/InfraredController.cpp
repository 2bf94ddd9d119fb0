/*
 * Two flags carry each animal through one activation: Update sets isInfrared on glowing, then
 * IsStandred on reverting, and the Ready sequence clears both so the next activation can start.
 */
#include "game/ui/InfraredController.h"

#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/level/LevelsContoller.h"

namespace game {

void InfraredController::Start() {
    levelsContollerObject = world().FindObjectOfType<LevelsContoller>();
    body_ = gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    if (body_) body_->gameObject().SetLayer(thermalLayer);
    for (const auto& part : InfraradParts)
        if (part) part->SetLayer(thermalLayer);
}

void InfraredController::SetBody(const std::shared_ptr<engine::Material>& material) {
    if (body_ && material)
        for (auto& slot : body_->materials) slot = material;
}

void InfraredController::Update() {
    if (LevelsContoller::isInfrared && !isInfrared) {
        isInfrared = true;
        IsStandred = false;
        SetBody(InfraredMaterials);
        for (const auto& part : InfraradParts)
            if (part) part->SetActive(true);
        return;
    }
    const LevelsContoller* controller = levelsContollerObject.get();
    if (!controller || !(controller->infraTime < kStandardBeforeEnd)) return;
    // IsStandred lets this run once per activation, so a single Ready is started rather than one
    // per frame.
    if (LevelsContoller::isInfrared && !IsStandred) {
        IsStandred = true;
        SetBody(StandredMaterial);
        StartSequence(Ready());
    }
}

// The wait must outlast the view's remaining 0.2 s: with isInfrared cleared while the view is on,
// Update would make the body glow again. At 0.5 s it clears about 0.3 s after the end.
engine::Sequence InfraredController::Ready() {
    co_await engine::WaitSeconds(kReadyAfter);
    IsStandred = false;
    isInfrared = false;
}

} // namespace game
