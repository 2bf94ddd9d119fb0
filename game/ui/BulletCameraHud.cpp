#include "game/ui/BulletCameraHud.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/weapon/Gun.h"

namespace game {

bool BulletCameraHud::BulletCameraShowing() {
    // The follow camera glides out of the rifle and rides the bullet; the action camera takes
    // over for the preset's framing of the hit.
    const Gun* gun = Gun::instance.get();
    const bool riding = gun && gun->followCam && gun->followCam->enabled() && gun->followCam->gameObject().activeInHierarchy();
    return riding || (AS_ActionCamera::instance && AS_ActionCamera::instance->InAction);
}

void BulletCameraHud::Show(bool shown) {
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>())
        canvas->SetEnabled(shown);
    else if (auto* graphic = gameObject().GetComponent<engine::Graphic>())
        graphic->SetEnabled(shown);
}

void BulletCameraHud::LateUpdate() { Show(!BulletCameraShowing()); }

void BulletCameraHud::OnDisable() { Show(true); }

} // namespace game
