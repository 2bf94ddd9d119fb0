/*
 * Binds the behaviour classes of the bullet code to string names in the registry it is handed, and
 * keeps no state of its own. Each string is spelled exactly like its class, odd capitals included.
 */
#include "game/bullet/Components.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bullet/BulletFollower.h"
#include "game/bullet/AP_BulletFollowPreset.h"
#include "game/bullet/AP_BulletFollowPreset1.h"
#include "game/bullet/AP_FastHit.h"
#include "game/bullet/AP_HitSlowPreset.h"
#include "game/bullet/AP_SlowHitPreset.h"
#include "game/bullet/AP_Slowmotion.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/camRAy.h"
#include "game/bullet/follow.h"
#include "game/weapon/bulletDetector.h"

namespace game {

// A class and its string are tied together only here, so renaming a class does not change the name
// that scene data must use. A new behaviour needs its header included above as well as an Add
// line.
void RegisterBulletComponents(engine::ComponentRegistry& registry) {
    registry.Add<AS_ActionPreset>("AS_ActionPreset");
    registry.Add<AS_ActionCamera>("AS_ActionCamera");
    registry.Add<AS_Bullet>("AS_Bullet");
    registry.Add<follow>("follow");
    registry.Add<camRAy>("camRAy");
    registry.Add<BulletFollower>("BulletFollower");
    registry.Add<AP_BulletFollowPreset>("AP_BulletFollowPreset");
    registry.Add<AP_BulletFollowPreset1>("AP_BulletFollowPreset1");
    registry.Add<AP_FastHit>("AP_FastHit");
    registry.Add<AP_HitSlowPreset>("AP_HitSlowPreset");
    registry.Add<AP_SlowHitPreset>("AP_SlowHitPreset");
    registry.Add<AP_Slowmotion>("AP_Slowmotion");
}

} // namespace game
