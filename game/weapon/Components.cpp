/*
 * Binds the weapon component classes to text names in the engine's registry, in a single pass that
 * keeps no state of its own.
 */
#include "game/weapon/Components.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/weapon/CameraFollowRotate.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/CurveSlider.h"
#include "game/weapon/SmoothFollow.h"
#include "game/weapon/bulletRayHit1.h"
#include "game/weapon/bulletRayHit2.h"
#include "game/weapon/bulletRotate.h"
#include "game/weapon/camoff.h"
#include "game/weapon/fireOn.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/FPSInputController.h"
#include "game/weapon/FPSInputControllerMobile.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/MuzzleLight.h"
#include "game/weapon/TimeManager.h"
#include "game/weapon/bulletDetector.h"
#include "game/weapon/bulletRayHit.h"

namespace game {

// Add is instantiated with the class itself, so a new component needs its header included above as
// well as a line here. Headers such as CurveSlider.h only forward-declare the engine types they
// refer to, which is why the engine headers are included too.
void RegisterWeaponComponents(engine::ComponentRegistry& registry) {
    // The string is separate from the C++ identifier: renaming a class leaves its registered name
    // as it was until the string is changed as well.
    registry.Add<CharacterMotor>("CharacterMotor");
    registry.Add<FPSController>("FPSController");
    registry.Add<FPSInputController>("FPSInputController");
    registry.Add<FPSInputControllerMobile>("FPSInputControllerMobile");
    registry.Add<TimeManager>("TimeManager");
    registry.Add<bulletDetector>("bulletDetector");
    registry.Add<Gun>("Gun");
    registry.Add<GunHanddle>("GunHanddle");
    registry.Add<SmoothFollow>("SmoothFollow");
    registry.Add<CameraFollowRotate>("CameraFollowRotate");
    registry.Add<camoff>("camoff");
    registry.Add<CurveSlider>("CurveSlider");
    // The three bulletRayHit classes are separate types, so each has its own entry.
    registry.Add<bulletRayHit>("bulletRayHit");
    registry.Add<bulletRayHit1>("bulletRayHit1");
    registry.Add<bulletRayHit2>("bulletRayHit2");
    registry.Add<bulletRotate>("bulletRotate");
    registry.Add<fireOn>("fireOn");
    registry.Add<MuzzleLight>("MuzzleLight");
}

} // namespace game
