#include "game/bullet/camRAy.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/follow.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/Gun.h"
#include "game/weapon/bulletDetector.h"

namespace game {

namespace {

/// Tags of the zones that make a shot a bullet-camera shot, tested in this order.
bool IsTargetTag(const std::string& tag) { return tag == "Body" || tag == "Head" || tag == "Enemy"; }

bool BulletInFlight() {
    const Gun* rifle = Gun::instance.get();
    return rifle && rifle->bullet;
}

void SetShown(engine::Text* text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

} // namespace

void camRAy::Fields(engine::FieldSet<camRAy>& f) {
    AS_ActionPreset::Fields(f);
    using engine::FieldFlags;
    f("simpleAim", &camRAy::simpleAim, FieldFlags::Required)("showDistance", &camRAy::showDistance, FieldFlags::Required)(
        "BodyDetectiontext", &camRAy::BodyDetectiontext, FieldFlags::Required);
}

void camRAy::Update() {
    const engine::Transform& view = transform();
    const auto hit = engine::Physics::Raycast(world(), view.position(), view.forward(), kRayLength, ignoreWalkThru);
    const bool armable = !BulletInFlight();
    AS_BulletHiter* zone = hit ? hit->collider->gameObject().GetComponent<AS_BulletHiter>() : nullptr;
    if (!zone) {
        // The sky counts as no target too: a dot left green would turn the next shot at nothing
        // into a bullet camera chasing a bullet through empty air.
        Mark(false);
        ShowTexts(false);
        if (!hit && armable) follow::followChk = false;
        return;
    }
    if (IsTargetTag(hit->collider->gameObject().tag())) {
        Mark(true);
        if (armable) follow::followChk = true;
    }
    // Another kind of zone (an animal's, a civilian's) shows the distance but keeps the dot.
    SetShown(showDistance.get(), true);
}

void camRAy::Mark(bool target) {
    if (!simpleAim) return;
    simpleAim->color = target ? engine::Color::Green() : engine::Color::Red();
    if (auto* animator = simpleAim->gameObject().GetComponent<engine::Animator>()) animator->SetEnabled(target);
}

void camRAy::ShowTexts(bool distance) {
    SetShown(showDistance.get(), distance);
    SetShown(BodyDetectiontext.get(), false);
}

} // namespace game
