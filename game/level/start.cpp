/*
 * Copies one of two environments to its marker, then switches the civilian groups and finally the
 * sky.
 */
#include "game/level/start.h"

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/Services.h"

namespace game {

void start::Start() {
    // Only a stored 1 selects env; a missing key reads as 0 and selects env1.
    const bool modeOne = Services::store().GetInt("Mode", 0) == 1;
    const auto& recipe = modeOne ? env : env1;
    const std::size_t post = modeOne ? 0 : 1;
    // A missing entry is an authoring fault: the set-up stops where it is.
    if (!recipe || post >= envPositionAry.size() || !envPositionAry[post]) return;
    engine::Transform& at = *envPositionAry[post];
    world().Instantiate(*recipe, at.position(), at.rotation());
    if (!civilian) return;
    civilian->SetActive(modeOne);
    // Returning here also skips the sky below.
    if (!civilian1) return;
    civilian1->SetActive(!modeOne);
    if (!modeOne) engine::RenderSettings::Of(world()).skybox = skybox;
}

} // namespace game
