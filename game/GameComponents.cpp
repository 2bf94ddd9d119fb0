#include "game/GameComponents.h"

#include "engine/core/StaticFields.h"
#include "game/actors/Components.h"
#include "game/bullet/Components.h"
#include "game/damage/Components.h"
#include "game/level/Components.h"
#include "game/menu/Components.h"
#include "game/services/Components.h"
#include "game/state/GlobalScripts.h"
#include "game/state/HuntingRoad.h"
#include "game/ui/Components.h"
#include "game/weapon/Components.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // The statics of classes that are not components; components bring theirs along.
    engine::StaticFields::Global().Add<GlobalScripts>("GlobalScripts");
    engine::StaticFields::Global().Add<HuntingRoad>("HuntingRoad");
    // One registration a folder; a new behaviour is added to its folder's.
    for (auto* folder : {RegisterServicesComponents, RegisterLevelComponents, RegisterMenuComponents,
                         RegisterUiComponents, RegisterWeaponComponents, RegisterBulletComponents,
                         RegisterDamageComponents, RegisterActorsComponents})
        folder(registry);
}

} // namespace game
