/*
 * Copies the field of view late in the frame, and does nothing when either camera is absent.
 */
#include "game/ui/ThermalCamView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

void ThermalCamView::LateUpdate() {
    auto* own = gameObject().GetComponent<engine::Camera>();
    if (own && NormalCam) own->fieldOfView = NormalCam->fieldOfView;
}

} // namespace game
