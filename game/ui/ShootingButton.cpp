/*
 * Each frame LateUpdate works out one look from the rifle's state and the input, and Show paints
 * it on the plate and icon. The first matching test wins: disabled beats pressed, and pressed
 * beats active.
 */
#include "game/ui/ShootingButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/TouchArea.h"
#include "game/weapon/Gun.h"

namespace game {

void ShootingButton::Awake() {
    if (!plate) plate = gameObject().GetComponent<engine::Image>();
    Show(Look::Normal);
}

ShootingButton::Look ShootingButton::CurrentLook() const {
    const Gun* gun = Gun::instance.get();
    // A requested reload counts as under way, so the reload button lights at once instead of
    // greying out. Without a rifle nothing is disabled or active, but presses still show.
    const bool reloading = gun && (gun->gunState == Gun::ReloadRequested || gun->gunState == Gun::Reloading);
    if (role == Role::Fire && gun && gun->gunState != Gun::Ready) return Look::Disabled;
    if (role == Role::Reload && gun && gun->gunState != Gun::Ready && !reloading) return Look::Disabled;
    const engine::TouchArea* area = gameObject().GetComponent<engine::TouchArea>();
    const engine::Input* input = engine::Input::Find(world());
    if (area && input) {
        const bool held = input->touchAreas().GetButton(area->areaName) || (!area->button.empty() && input->GetButton(area->button));
        if (held) return Look::Pressed;
    }
    if (role == Role::Scope && gun && gun->Zooming) {
        // With no picture assigned, the zoom flag alone lights the button.
        const engine::Image* picture = gun->crossHairOwnUse.get();
        if (!picture || picture->gameObject().activeInHierarchy()) return Look::Active;
    }
    if (role == Role::Reload && reloading) return Look::Active;
    return Look::Normal;
}

void ShootingButton::LateUpdate() { Show(CurrentLook()); }

void ShootingButton::Show(Look look) {
    look_ = look;
    if (plate) {
        switch (look) {
        case Look::Normal: plate->color = normalColor; break;
        case Look::Pressed: plate->color = pressedColor; break;
        case Look::Active: plate->color = activeColor; break;
        case Look::Disabled: plate->color = disabledColor; break;
        }
    }
    if (icon) {
        // Fading a copy leaves iconColor intact, so the factor never compounds over frames: alpha
        // 1 gives 0.35 each time.
        engine::Color c = iconColor;
        if (look == Look::Disabled) c.a *= disabledIconAlpha;
        icon->color = c;
    }
}

} // namespace game
