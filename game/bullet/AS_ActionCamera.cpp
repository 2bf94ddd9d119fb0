/*
 * Takes the view over from the scene's cameras for a limited real time, steers this camera around
 * a look-at point and bends the time scale on request. Presets call the public methods, which
 * mostly store goals and start times; FixedUpdate moves and aims the camera, and Update drives
 * time and ends the activation. Two separate timers run, one for the view and one for slow motion,
 * so either can end first. CameraActive and CameraRestore work as a pair guarded by cameraTemp.
 */
#include "game/bullet/AS_ActionCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/weapon/TimeManager.h"

namespace game {

namespace {

/// How far the camera stays on this side of a wall it was pulled in front of (metres).
constexpr float kWallClearance = 0.3f;

engine::AudioListener* ListenerOf(const engine::Camera& camera) {
    return camera.gameObject().GetComponent<engine::AudioListener>();
}

} // namespace

// PresetIndex has a lower bound only, since the list length is not known here; GetPresets deals
// with an index that is too large.
void AS_ActionCamera::Fields(engine::FieldSet<AS_ActionCamera>& f) {
    f("ActionPresets", &AS_ActionCamera::ActionPresets)("ObjectLookAt", &AS_ActionCamera::ObjectLookAt)(
        "TimeDuration", &AS_ActionCamera::TimeDuration, engine::FieldRange::AtLeast(0))(
        "SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration, engine::FieldRange::AtLeast(0))(
        "PresetIndex", &AS_ActionCamera::PresetIndex, engine::FieldRange::AtLeast(0))(
        "RandomIndex", &AS_ActionCamera::RandomIndex)("Follow", &AS_ActionCamera::Follow)(
        "Length", &AS_ActionCamera::Length, engine::FieldRange::AtLeast(0))("LengthMult", &AS_ActionCamera::LengthMult)(
        "Damping", &AS_ActionCamera::Damping, engine::FieldRange::AtLeast(0))(
        "IgnoreCameraLayer", &AS_ActionCamera::IgnoreCameraLayer)("ColliderOffset", &AS_ActionCamera::ColliderOffset)(
        "SpotLight", &AS_ActionCamera::SpotLight)("CameraOffset", &AS_ActionCamera::CameraOffset)(
        "LookAtOffset", &AS_ActionCamera::LookAtOffset)("CollisionEnabled", &AS_ActionCamera::CollisionEnabled)(
        "HaveAnotherTimeSytem", &AS_ActionCamera::HaveAnotherTimeSytem)("InAction", &AS_ActionCamera::InAction)(
        "Detected", &AS_ActionCamera::Detected)("HitTarget", &AS_ActionCamera::HitTarget)(
        "timeScaleTarget", &AS_ActionCamera::timeScaleTarget)("timeSetByASK", &AS_ActionCamera::timeSetByASK);
}

float AS_ActionCamera::realNow() const { return static_cast<float>(world().time().realTime()); }

void AS_ActionCamera::Start() {
    instance = this;
    for (const auto& preset : ActionPresets)
        if (preset) preset->Initialize();
    MainCamera = gameObject().GetComponent<engine::Camera>();
    // The step at normal speed, whatever speed the scene opens at (the briefing holds the world
    // nearly still, and a level left in slow motion must not hand its step to the next one).
    initialFixedTimeStep = world().time().normalPhysicsStep();
    // Starts the goal at the camera's own place; left at its default of zero, the first physics
    // steps would pull the camera to the world origin.
    cameraPosition = transform().position();
}

// ---- Presets and activation ---------------------------------------------------------------------

AS_ActionPreset* AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    const int count = static_cast<int>(ActionPresets.size());
    int index = world().random().Range(0, count);
    // An index outside the list falls back to the random choice: with three presets, PresetIndex 5
    // still yields one of them.
    if (!RandomIndex && PresetIndex >= 0 && PresetIndex < count) index = PresetIndex;
    return ActionPresets[static_cast<std::size_t>(index)].get();
}

// A call during an activation restarts the timer with the new duration, so the end can move
// earlier as well as later.
void AS_ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    timeTemp = realNow();
    CollisionEnabled = true;
    setTarget();
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    // CameraActive switches off this camera and its listener along with the others, so both must
    // be switched on after it, not before.
    CameraActive();
    if (MainCamera) MainCamera->SetEnabled(true);
    if (auto* listener = gameObject().GetComponent<engine::AudioListener>()) listener->SetEnabled(true);
}

std::vector<engine::Camera*> AS_ActionCamera::SceneCameras() const {
    // Cameras on active objects, switched on or not.
    std::vector<engine::Camera*> found;
    for (engine::GameObject* root : world().roots())
        for (engine::Camera* camera : root->GetComponentsInChildren<engine::Camera>()) found.push_back(camera);
    return found;
}

void AS_ActionCamera::CameraActive() {
    // A second activation must not save again: the cameras are already off, and restoring those
    // states would leave the scene without its view.
    if (cameraTemp) return;
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    for (engine::Camera* camera : SceneCameras()) {
        cams.emplace_back(camera);
        cameraEnabledTemp.push_back(camera->enabled());
        engine::AudioListener* listener = ListenerOf(*camera);
        // A camera without a listener stores false, which keeps the three lists aligned by index.
        audiolistenerEnabledTemp.push_back(listener && listener->enabled());
        camera->SetEnabled(false);
        if (listener) listener->SetEnabled(false);
    }
    cameraTemp = true;
}

void AS_ActionCamera::CameraRestore() {
    // Update calls ClearTarget on every frame after the window ends; without this guard the old
    // states would be forced on the cameras each time.
    if (!cameraTemp) return;
    cameraTemp = false;
    // Each saved camera gets its own state back, found by identity rather than by its place in
    // a fresh list: a camera that came or went meanwhile (the opening camera switching itself
    // off, a removed one) must not leave the view stuck on this camera for the rest of the level.
    for (std::size_t i = 0; i < cams.size() && i < cameraEnabledTemp.size(); ++i) {
        engine::Camera* camera = cams[i].get();
        // The camera may have been destroyed since it was saved.
        if (!camera) continue;
        camera->SetEnabled(cameraEnabledTemp[i]);
        if (engine::AudioListener* listener = ListenerOf(*camera)) listener->SetEnabled(audiolistenerEnabledTemp[i]);
    }
}

void AS_ActionCamera::ClearTarget() {
    Follow = HitTarget = InAction = Detected = false;
    ObjectLookAt = nullptr;
    // The next view starts from the full Length unless its preset sets another fraction. The time
    // request is not touched here.
    LengthMult = 1;
    lengthCast = 0;
    LookAtOffset = engine::Vec3{0};
    CameraOffset = engine::Vec3{0};
    CameraRestore();
}

// ---- Placement -------------------------------------------------------------------------------------

void AS_ActionCamera::SetPosition(const engine::Vec3& position, bool blend) {
    // The goal is always stored; without blending the camera also jumps there now instead of
    // waiting for a physics step.
    cameraPosition = position;
    if (!blend) transform().SetPosition(position);
}

void AS_ActionCamera::SetPositionDistance(const engine::Vec3& position, bool blend) {
    lengthCast = Length * LengthMult;
    // Uses the camera's present direction, so aim matters before the call. CameraOffset is scaled
    // by the distance here: at 15 units, (0, 1, 0) lifts the camera by 15, while following in
    // FixedUpdate adds the offset unscaled.
    cameraPosition = position + (-transform().forward() + CameraOffset) * lengthCast;
    if (!blend) transform().SetPosition(cameraPosition);
}

void AS_ActionCamera::SetLookAtPosition(const engine::Vec3& position) {
    lookAtPosition = position;
    // FixedUpdate would otherwise overwrite the point with the object's position.
    ObjectLookAt = nullptr;
}

// ---- Time requests ---------------------------------------------------------------------------------

void AS_ActionCamera::Slowmotion(float timescale, float slowduration) {
    if (!TimeManager::LevelInPlay()) return;
    // A new request replaces the running one, both its scale and its window.
    timeScaleTarget = timescale;
    timeSetByASK = true;
    SlowTimeDuration = slowduration;
    slowtimeTemp = realNow();
}

void AS_ActionCamera::SlowmotionOnce(float timescale, float slowduration) {
    // Repeated calls with the same scale do not extend the window. Once it has run out the target
    // is 1 again, so the same scale is accepted anew.
    if (timeScaleTarget == timescale) return;
    Slowmotion(timescale, slowduration);
}

void AS_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    // Slowmotion's own check does not cover the direct SetTimeScale below, which would lift a
    // pause.
    if (!TimeManager::LevelInPlay()) return;
    Slowmotion(timescale, slowduration);
    world().time().SetTimeScale(timescale);
}

void AS_ActionCamera::TimeSet(float scale) {
    if (!TimeManager::LevelInPlay()) return;
    // Opens no window of its own; how long the scale holds depends on the last Slowmotion window.
    timeScaleTarget = scale;
    timeSetByASK = true;
}

void AS_ActionCamera::TimeSetNow(float scale) {
    if (!TimeManager::LevelInPlay()) return;
    TimeSet(scale);
    world().time().SetTimeScale(scale);
}

// ---- Steps ------------------------------------------------------------------------------------------

void AS_ActionCamera::FixedUpdate() {
    engine::Transform& self = transform();
    // The flag and lengthCast come from CheckWalls at the end of the previous step. While blocked
    // the camera sits at the wall distance without easing, so it does not linger behind the wall.
    if (onWallCollision) {
        self.SetPosition(lookAtPosition - self.forward() * lengthCast);
        cameraPosition = self.position();
    } else {
        KeepSpotInView();
        // The default Damping of 10 clamps to 1 and reaches the goal in one step; 0.2 would cover
        // a fifth of the remaining gap per step.
        self.SetPosition(engine::math::Lerp(self.position(), cameraPosition, Damping));
    }
    self.LookAt(lookAtPosition + LookAtOffset);
    // The point is refreshed after aiming, so the camera aims at where the object was one step
    // earlier.
    if (ObjectLookAt) lookAtPosition = ObjectLookAt->transform().position();
    if (Follow) cameraPosition = lookAtPosition - self.forward() * lengthCast + CameraOffset;
    // Returns to the unblocked distance first, so that CheckWalls only has to shorten it when a
    // wall is found.
    lengthCast = Length * LengthMult;
    CheckWalls();
}

bool AS_ActionCamera::BlocksView(const engine::RaycastHit& hit) const {
    const engine::GameObject& struck = hit.collider->gameObject();
    // People are not excluded here; the wall checks test for AS_BulletHiter themselves, and the
    // ground checks do not.
    return &struck != &gameObject() && struck.layer() != IgnoreCameraLayer;
}

void AS_ActionCamera::KeepSpotInView() {
    if (!InAction || !CollisionEnabled) return;
    const engine::Vec3 from = lookAtPosition + LookAtOffset;
    const float distance = engine::math::Distance(from, cameraPosition);
    // Avoids dividing by a distance near zero when the goal lies on the look-at point.
    if (distance < 0.01f) return;
    const engine::Vec3 direction = (cameraPosition - from) / distance;
    // A wall 4 m from the look-at point puts the goal at 3.7 m; one nearer than the clearance puts
    // it on the point itself rather than behind it.
    if (auto wall = engine::Physics::Raycast(world(), from, direction, distance))
        if (BlocksView(*wall) && !wall->collider->gameObject().GetComponent<AS_BulletHiter>())
            cameraPosition = from + direction * std::max(wall->distance - kWallClearance, 0.0f);
    // Never closer to the ground than a metre, as the wall check keeps the camera once there.
    if (auto ground = engine::Physics::Raycast(world(), cameraPosition, -engine::math::kUp, 1))
        if (BlocksView(*ground)) cameraPosition.y = ground->point.y + 1;
}

void AS_ActionCamera::CheckWalls() {
    engine::World& w = world();
    engine::Transform& self = transform();
    // Cleared on each step, so the camera goes back to its normal path as soon as the wall is
    // gone.
    onWallCollision = false;
    const engine::Vec3 from = lookAtPosition + LookAtOffset;
    float d = engine::math::Distance(from, self.position());
    if (d <= 0) d = 0.01f;
    // The ray length is bounded on both sides: a camera 40 units away with Length 15 and
    // ColliderOffset 1 casts 16 units.
    d = std::min(d, Length);
    if (InAction) {
        // Casts backwards along the view axis, the line on which a following camera is placed, not
        // towards the present position.
        if (auto wall = engine::Physics::Raycast(w, from, -self.forward(), d + ColliderOffset)) {
            if (BlocksView(*wall) && !wall->collider->gameObject().GetComponent<AS_BulletHiter>()) {
                lengthCast = wall->distance;
                onWallCollision = true;
            }
        }
        // Raises the goal rather than the camera, so the lift takes effect in a later step.
        if (auto ground = engine::Physics::Raycast(w, self.position(), -engine::math::kUp, 1))
            if (BlocksView(*ground)) cameraPosition.y = ground->point.y + 1;
    }
    if (!CollisionEnabled) onWallCollision = false;
}

void AS_ActionCamera::Update() {
    engine::Time& time = world().time();
    const float now = realNow();
    // Pause, the briefing's hold and the two ends of a level own the time scale outside play.
    if ((timeSetByASK || !HaveAnotherTimeSytem) && TimeManager::LevelInPlay()) {
        // The clock moves the physics step with the scale: initialFixedTimeStep x scale.
        time.SetTimeScale(engine::math::Lerp(time.timeScale(), timeScaleTarget, 0.5f));
        // After the window the target is 1. Unless another system drives time, later frames ease
        // back, for example 0.1, 0.55, 0.775; with one, the camera stops touching the scale.
        if (now >= slowtimeTemp + SlowTimeDuration) {
            timeSetByASK = false;
            timeScaleTarget = 1;
        }
    }
    // Runs on each frame outside a window, so Follow or ObjectLookAt set without an activation
    // lasts only until the next Update.
    if (now >= timeTemp + TimeDuration) ClearTarget();
    // Other code may switch a camera on during the activation, so the saved ones are held off each
    // frame.
    if (cameraTemp)
        for (const auto& camera : cams)
            if (camera && camera != MainCamera) camera->SetEnabled(false);
    // Comes after ClearTarget, so the light goes out in the same frame as the camera.
    if (MainCamera && SpotLight) SpotLight->SetEnabled(MainCamera->enabled());
}

} // namespace game
