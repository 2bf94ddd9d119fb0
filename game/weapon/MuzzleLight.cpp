/*
 * Copies the particle system's playing state to the light every frame, and does nothing when
 * either component is absent from the object.
 */
#include "game/weapon/MuzzleLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void MuzzleLight::LateUpdate() {
    auto* light = gameObject().GetComponent<engine::Light>();
    const auto* flash = gameObject().GetComponent<engine::ParticleSystem>();
    if (light && flash) light->SetEnabled(flash->isPlaying());
}

} // namespace game
