/*
 * Binds AdIconHolder to its string name in the registry that is passed in.
 */
#include "game/services/Components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/AdIconHolder.h"

namespace game {

void RegisterServicesComponents(engine::ComponentRegistry& registry) { registry.Add<AdIconHolder>("AdIconHolder"); }

} // namespace game
