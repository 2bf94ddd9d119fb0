/*
 * Keeps a list of rifles, one of them current, and passes the player's commands on to that one.
 * Start fills the list if the scene left it empty, hands each rifle the main camera and makes the
 * first one current; SwitchGun later moves the choice. Both switch every rifle off before turning
 * one on, and both then fit the zoom slider to the current rifle. The forwarding calls do nothing
 * while no rifle is current.
 */
#include "game/weapon/GunHanddle.h"

#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace game {

void GunHanddle::Fields(engine::FieldSet<GunHanddle>& f) {
    f("FPScamera", &GunHanddle::FPScamera, engine::FieldFlags::Required)("Guns", &GunHanddle::Guns)(
        "GunIndex", &GunHanddle::GunIndex, engine::FieldRange::AtLeast(0))("CurrentGun", &GunHanddle::CurrentGun)(
        "mainSlider", &GunHanddle::mainSlider, engine::FieldFlags::Required);
}

namespace {

void PutOnLayer(engine::Transform& root, int layer) {
    root.gameObject().SetLayer(layer);
    for (engine::Transform* child : root.children()) PutOnLayer(*child, layer);
}

} // namespace

void GunHanddle::Start() {
    // The rifles are drawn by the gun view's camera alone: everything under the holder shares
    // the holder's layer, which the main camera leaves out.
    PutOnLayer(transform(), gameObject().layer());
    // A list set in the scene is kept as it is. Only an empty one is filled, and the order of the
    // search then decides which rifle is index 0.
    if (Guns.empty())
        for (Gun* gun : gameObject().GetComponentsInChildren<Gun>()) Guns.emplace_back(gun);
    for (const auto& gun : Guns) {
        if (!gun) continue;
        gun->NormalCamera = FPScamera;
        if (FPScamera) gun->fovTemp = FPScamera->fieldOfView;
    }
    // With the main camera missing or off, the rifles' active states and CurrentGun stay as the
    // scene set them.
    if (FPScamera && FPScamera->enabled()) {
        DeactivateAll();
        if (!Guns.empty()) {
            GunIndex = 0;
            CurrentGun = Guns[0];
            if (CurrentGun) CurrentGun->SetActive(true);
        }
    }
    UpdateSliderRange();
}

void GunHanddle::DeactivateAll() {
    for (const auto& gun : Guns)
        if (gun) gun->SetActive(false);
}

void GunHanddle::UpdateSliderRange() {
    // The size becomes a float before 1 is taken off, so five zoom steps give a maximum of 4 and
    // an empty list gives -1 instead of an unsigned wrap-around.
    if (mainSlider && CurrentGun) mainSlider->SetMaxValue(static_cast<float>(CurrentGun->ZoomFOVLists.size()) - 1);
}

void GunHanddle::SwitchGun(int index) {
    if (!FPScamera || !FPScamera->enabled()) return;
    DeactivateAll();
    if (index >= 0 && index < static_cast<int>(Guns.size())) {
        GunIndex = index;
        CurrentGun = Guns[static_cast<std::size_t>(index)];
        if (CurrentGun) CurrentGun->SetActive(true);
    }
    UpdateSliderRange();
}

void GunHanddle::SwitchGun() {
    const int next = GunIndex + 1;
    // With three rifles, index 2 gives next = 3, which is past the end, so the choice returns to
    // 0.
    SwitchGun(next < static_cast<int>(Guns.size()) ? next : 0);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}

void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}

void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}

void GunHanddle::OffsetAdjust(const engine::Vec2& delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}

void GunHanddle::HoldBreath(int noiseMult) {
    // Breath belongs to the view controller, so this works without a current rifle too.
    if (FPSController::instance) FPSController::instance->breathHolderValtarget = static_cast<float>(noiseMult);
}

} // namespace game
