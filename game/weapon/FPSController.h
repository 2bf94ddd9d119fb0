#pragma once
// The player's head: turns the view from look input with smoothing and limits, sways it while
// the scope is up, applies the rifle's upward kick, eases the view camera back from a forced
// roll, bobs the view camera by walking speed, and hides the camera that draws the rifle model
// while the scope is up. The rifle drives it every frame (sensitivity multipliers, sway switch,
// Stun, CameraForceRotation, HideGun) and reads back rotationDif and direction for its own sway.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/StaticFields.h"

namespace engine {
class Camera;
}

namespace game {

class CharacterMotor;

class FPSController : public engine::Behaviour {
public:
    /// The walking motor; taken from the same object before the first frame.
    engine::Ref<CharacterMotor> motor;
    /// This frame's look input: x turns about the vertical axis, y pitches (up > 0).
    engine::Vec2 mouseDirection{0};
    /// The view camera, bobbed and force-rotated; the first camera among the children if empty.
    engine::Ref<engine::Camera> FPSCamera;
    /// The object the look turns; when empty the controller's own object turns.
    engine::Ref<engine::GameObject> FPSmain;
    /// The camera that draws the rifle model; its object's animator has the bool "zoom".
    engine::Ref<engine::Camera> GunView;
    /// Multipliers on the look sensitivity, written every frame by the rifle (1, or about 0.16
    /// at a 10-degree zoom).
    float sensitivityXMult = 1;
    float sensitivityYMult = 1;
    /// Degrees of turn per unit of look input.
    float sensitivityX = 15;
    float sensitivityY = 15;
    /// Yaw limits (degrees).
    float minimumX = -360;
    float maximumX = 360;
    /// Pitch limits (degrees).
    float minimumY = -60;
    float maximumY = 60;
    /// Smoothing divisor: the view closes 1/delayMouse of the gap to its target per frame, times
    /// the time scale.
    float delayMouse = 3;
    /// Sway amplitudes.
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    /// Sway on; the rifle sets it to its zoom flag every frame.
    bool Noise = false;
    /// Smoothed yaw and pitch, and their targets (degrees).
    float rotationX = 0;
    float rotationY = 0;
    float rotationXtemp = 0;
    float rotationYtemp = 0;
    /// Base rotation the yaw and pitch apply to (own local rotation before the first frame).
    engine::Quat originalRotation{1, 0, 0, 0};
    /// Current sway offsets, added into the targets every frame.
    float noisedeltaX = 0;
    float noisedeltaY = 0;
    /// Extra pitch of the rifle's kick (degrees, up > 0); loses a twentieth per frame.
    float stunY = 0;
    /// Target and current scale of the sway (0 = breath held); eases by a tenth per frame.
    float breathHolderValtarget = 1;
    float breathHolderVal = 1;
    /// Last move input given to Move.
    engine::Vec3 direction{0};
    /// Change of the view camera's world Euler angles since the previous frame (degrees).
    engine::Vec3 rotationDif{0};
    /// The view camera's world Euler angles at the end of the previous frame.
    engine::Vec3 lastRotation{0};
    /// Rest pose of the view camera (its local pose before the first frame).
    engine::Vec3 localCameraPositionTemp{0};
    engine::Quat localCameraRotationTemp{1, 0, 0, 0};
    /// Forced Euler offset on the view camera's rest rotation; fades to zero.
    engine::Vec3 localCameraRotationOffset{0};

    /// The scene's controller, set before its first frame.
    static inline engine::Ref<FPSController> instance;
    static void Statics(engine::StaticSet<FPSController>& s) { s("instance", &instance); }

    /// Seconds of game time between HideGun(false) and the gun view switching off.
    static constexpr float kGunViewZoomDelay = 0.3f;

    /// mouseDirection = `lookInput`.
    void Aim(const engine::Vec2& lookInput);
    /// Walks: the motor's move direction becomes `directionVector` turned by the view's yaw
    /// (a non-zero input normalised and scaled by min(1, length) squared).
    void Move(const engine::Vec3& directionVector);
    void Jump(bool jump);
    /// The motor's speed multiplier (eases back to 1).
    void Boost(float mult);
    /// Target scale of the sway: 0 holds the breath, 1 breathes.
    void Holdbreath(float val);
    /// Replaces the kick with `val` degrees of upward pitch.
    void Stun(float val);
    /// Replaces the forced Euler offset of the view camera (degrees).
    void CameraForceRotation(const engine::Vec3& axis);
    /// true: shows the rifle view and hides the scope overlay; false: animates the rifle into the
    /// scope position and switches the rifle view off 0.3 s later.
    void HideGun(bool visible);
    /// The second half of hiding the rifle view (delayed call of HideGun).
    void gunViewZoom();
    /// Clamps `angle` (after wrapping once below -360 or above 360) into [min, max].
    static float ClampAngle(float angle, float min, float max);

    static void Fields(engine::FieldSet<FPSController>& f);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Transform& LookTransform();
    void UpdateSway();
};

} // namespace game
