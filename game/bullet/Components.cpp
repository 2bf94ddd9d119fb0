#include "game/bullet/Components.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/camRAy.h"
#include "game/bullet/follow.h"
#include "game/weapon/bulletDetector.h"

namespace game {

void RegisterBulletComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Add<AS_ActionPreset>("AS_ActionPreset");
    registry.Add<AS_ActionCamera>("AS_ActionCamera");
    registry.Add<AS_Bullet>("AS_Bullet");
    registry.Add<follow>("follow");
    registry.Add<camRAy>("camRAy");
}

} // namespace game
