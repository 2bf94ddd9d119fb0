/*
 * Makes both animation components known to the registry under the type names that scene files use.
 */
#include "engine/anim/RegisterComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace engine::anim {

void RegisterComponents(ComponentRegistry& registry) {
    registry.Add<Animation>("Animation");
    registry.Add<Animator>("Animator");
}

} // namespace engine::anim
