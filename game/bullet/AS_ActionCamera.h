#pragma once
// The action camera: a camera on its own object that watches the bullet for the shot's preset.
// Activated, it switches every other camera and audio listener of the scene off (and restores
// them afterwards), follows a point or an object from behind at a set distance, keeps out of
// walls, and when asked drives the global time scale towards a slow-motion target. Activation
// and slow-motion windows run in real time, so they last as long under slow motion. Time
// requests and the time control act only while the level is in play, so they never lift the
// pause, the briefing's hold or the speed of an ended level.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/StaticFields.h"

namespace engine {
class Camera;
class Light;
struct RaycastHit;
} // namespace engine

namespace game {

class AS_ActionPreset;

class AS_ActionCamera : public engine::Behaviour {
public:
    /// The presets this camera chooses from.
    std::vector<engine::Ref<AS_ActionPreset>> ActionPresets;
    /// While set, the look-at point follows this object every physics step.
    engine::Ref<engine::GameObject> ObjectLookAt;
    /// Real seconds an activation lasts.
    float TimeDuration = 2;
    /// Real seconds a slow-motion request lasts.
    float SlowTimeDuration = 2;
    /// Preset used when RandomIndex is false.
    int PresetIndex = 0;
    /// Choose a random preset per shot.
    bool RandomIndex = true;
    /// The camera is active.
    bool InAction = false;
    /// A target has been detected during this activation.
    bool Detected = false;
    /// A target has been hit during this activation.
    bool HitTarget = false;
    /// The physics step at normal speed, taken at the camera's start; the step under the camera's
    /// time control is this x the time scale.
    static inline float initialFixedTimeStep = 1;
    /// Real time of the last activation and of the last slow-motion request.
    float timeTemp = 0;
    float slowtimeTemp = 0;
    /// Enabled state of each scene camera, and of its audio listener, before activation.
    std::vector<bool> cameraEnabledTemp;
    std::vector<bool> audiolistenerEnabledTemp;
    /// Time scale the camera drives towards while it controls time.
    float timeScaleTarget = 1;
    /// The other cameras are off and their states saved.
    bool cameraTemp = false;
    /// Keep the camera behind the look-at point every physics step.
    bool Follow = false;
    /// Full follow distance (world units) and the fraction of it used.
    float Length = 15;
    float LengthMult = 0;
    /// Current follow distance: Length x LengthMult, or the wall distance while blocked.
    float lengthCast = 0;
    /// Interpolation factor towards the camera position per physics step (clamped to 1).
    float Damping = 10;
    /// Objects on this layer never block the camera.
    int IgnoreCameraLayer = 11;
    /// Extra length of the wall-check ray.
    float ColliderOffset = 1;
    /// A light that is on exactly while MainCamera is enabled; may be empty.
    engine::Ref<engine::Light> SpotLight;
    /// The camera on this object, taken before the first frame.
    engine::Ref<engine::Camera> MainCamera;
    /// The camera currently controls the time scale because of a request.
    bool timeSetByASK = false;
    /// All cameras of the scene at the last activation.
    std::vector<engine::Ref<engine::Camera>> cams;
    /// Added to the follow position.
    engine::Vec3 CameraOffset{0};
    /// Position the camera moves to.
    engine::Vec3 cameraPosition{0};
    /// Added to the look-at point when aiming the camera and checking walls.
    engine::Vec3 LookAtOffset{0};
    /// Point the camera looks at.
    engine::Vec3 lookAtPosition{0};
    /// Wall avoidance is allowed.
    bool CollisionEnabled = true;
    /// A wall was found between the look-at point and the camera in the last physics step.
    bool onWallCollision = false;
    /// Another system drives the time scale: the camera touches time only after a request.
    bool HaveAnotherTimeSytem = false;

    /// The last action camera that started.
    static inline engine::Ref<AS_ActionCamera> instance;
    static void Statics(engine::StaticSet<AS_ActionCamera>& s) {
        s("instance", &instance)("initialFixedTimeStep", &initialFixedTimeStep);
    }

    /// A preset for one shot: a random listed one, or ActionPresets[PresetIndex] when RandomIndex
    /// is off; nullptr for an empty list.
    AS_ActionPreset* GetPresets();
    /// Activates the camera for `actionduration` real seconds.
    void ActionBullet(float actionduration);
    /// Switches every camera (and listener) of the scene off, saving their states (once per
    /// activation).
    void CameraActive();
    /// Gives every saved camera that still exists its saved state back (this camera goes off
    /// again); cameras that came since keep theirs.
    void CameraRestore();
    /// Ends the activation: follow off, offsets zero, cameras restored.
    void ClearTarget();
    void SetPosition(const engine::Vec3& position, bool blend);
    /// The camera position backed off from `position` by the follow distance along the camera's
    /// own forward axis.
    void SetPositionDistance(const engine::Vec3& position, bool blend);
    void SetLookAtPosition(const engine::Vec3& position);
    /// Drives time towards `timescale` for `slowduration` real seconds.
    void Slowmotion(float timescale, float slowduration);
    /// As Slowmotion, unless the target already is `timescale`.
    void SlowmotionOnce(float timescale, float slowduration);
    /// As Slowmotion, and sets the time scale at once.
    void SlowmotionNow(float timescale, float slowduration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);

    static void Fields(engine::FieldSet<AS_ActionCamera>& f);

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void setTarget();
    void CheckWalls();
    /// Pulls the spot the camera goes to back to this side of any wall or ground between it and
    /// what it looks at, and a metre clear of the ground, before the camera moves there: a new
    /// placement never shows the inside of a building or the underside of the street.
    void KeepSpotInView();
    /// A hit the camera must not see through: not itself, not the ignored layer, not a person.
    bool BlocksView(const engine::RaycastHit& hit) const;
    std::vector<engine::Camera*> SceneCameras() const;
    float realNow() const;
};

} // namespace game
