#pragma once
// An animal's look under the infrared view. When the view comes on the animal's body takes its
// glowing material and its marker parts show (they stay shown afterwards, so an animal once
// spotted stays marked); 0.2 s before the view ends the body takes its standard material back,
// and half a second later the animal is ready for the next activation. An animal created while
// the view is on glows from its first frame.
//
// The body is the skinned mesh below the animal. It and the marker parts are put on the thermal
// layer before the first frame: the thermal camera draws that layer alone, over everything.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/level/LevelsContoller.h"

namespace game {

class InfraredController : public engine::Behaviour {
public:
    /// This animal took its infrared look for the current activation.
    bool isInfrared = false;
    /// This animal took its standard look back for the current activation.
    bool IsStandred = false;
    /// Body material during infrared, and the normal one.
    std::shared_ptr<engine::Material> InfraredMaterials;
    std::shared_ptr<engine::Material> StandredMaterial;
    /// The scene's hunting controller, found before the first frame.
    engine::Ref<LevelsContoller> levelsContollerObject;
    /// Marker parts shown when infrared starts.
    std::vector<engine::Ref<engine::GameObject>> InfraradParts;
    /// The layer the thermal camera draws.
    int thermalLayer = 10;

    /// Seconds before the view's end at which the standard look comes back.
    static constexpr float kStandardBeforeEnd = 0.2f;
    /// Seconds (scaled) after that before the animal is ready for the next activation.
    static constexpr float kReadyAfter = 0.5f;

    static void Fields(engine::FieldSet<InfraredController>& f) {
        f("isInfrared", &InfraredController::isInfrared)("IsStandred", &InfraredController::IsStandred)(
            "InfraredMaterials", &InfraredController::InfraredMaterials, engine::FieldFlags::Required)(
            "StandredMaterial", &InfraredController::StandredMaterial, engine::FieldFlags::Required)(
            "levelsContollerObject", &InfraredController::levelsContollerObject)(
            "InfraradParts", &InfraredController::InfraradParts)("thermalLayer", &InfraredController::thermalLayer);
    }

protected:
    void Start() override;
    void Update() override;

private:
    void SetBody(const std::shared_ptr<engine::Material>& material);
    engine::Sequence Ready();

    engine::Ref<engine::SkinnedMeshRenderer> body_;
};

} // namespace game
