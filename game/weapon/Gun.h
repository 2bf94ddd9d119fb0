#pragma once
// The sniper rifle, on each rifle model of the player: ammunition and the cycle of fire,
// cooldown, bolt and reload driven by the model's clips; the scope zoom in steps of field of
// view; the look sensitivity while zoomed; the model's sway and raise; the pitch of its sounds in
// slow motion; and the shot itself: a real bullet from the main camera, and with the aim dot
// green the bullet camera (time almost stopped, the follow camera gliding out of the rifle onto
// the bullet), handed back to the player when the bullet is removed.
//
// The cycle (gunState): 0 ready -> shot -> 1 cooldown (CooldownTime) -> 2 bolt (until 90 % of the
// bolt clip, a new round chambered) -> 0; an empty magazine turns the next bolt into
// 3 reload requested -> 4 reloading (until 80 % of the reload clip) -> 0.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "game/weapon/bulletRayHit.h"
#include "engine/core/StaticFields.h"

namespace engine {
class Animation;
class AudioSource;
class Camera;
class Image;
class ParticleSystem;
class Slider;
struct AudioClip;
} // namespace engine

namespace game {

class FPSController;
class TimeManager;

class Gun : public bulletRayHit {
public:
    /// gunState values.
    enum State { Ready = 0, Cooldown = 1, Bolt = 2, ReloadRequested = 3, Reloading = 4 };

    /// The rifle is in use; most per-frame work and Shoot are skipped while false.
    bool Active = true;
    /// The bullet a shot creates; without it a shot creates nothing.
    std::shared_ptr<const engine::Template> Bullets;
    /// The spent case ejected during the bolt cycle, and where it is thrown from; may be empty.
    std::shared_ptr<const engine::Template> Shell;
    engine::Ref<engine::Transform> ShellSpawn;
    /// The main view camera whose field of view the scope zooms; the holder sets it.
    engine::Ref<engine::Camera> NormalCamera;
    /// Least game seconds between shots.
    float FireRate = 0.2f;
    /// Upward kick given to the view on a shot (degrees).
    float KickPower = 10;
    /// Field of view of each zoom step, step 0 first (degrees, e.g. 20, 10, 5).
    std::vector<float> ZoomFOVLists;
    /// Current zoom step.
    int IndexZoom = 0;
    /// Aim offset added to the shot direction (thousandths per unit).
    engine::Vec2 Offset{0};
    /// Game seconds after a shot before the bolt cycle may start.
    float CooldownTime = 0.8f;
    /// Normalised time of the bolt clip at which the case is ejected.
    float BoltTime = 0.35f;
    /// Hide the rifle view while the scope is up.
    bool HideGunWhileZooming = true;
    std::shared_ptr<engine::AudioClip> SoundGunFire;
    std::shared_ptr<engine::AudioClip> SoundBoltEnd;
    std::shared_ptr<engine::AudioClip> SoundBoltStart;
    std::shared_ptr<engine::AudioClip> SoundReloadStart;
    std::shared_ptr<engine::AudioClip> SoundReloadEnd;
    /// Look sensitivity multiplier when not zoomed, and the base of the zoomed one.
    float MouseSensitive = 1;
    /// The scope is raised.
    bool Zooming = false;
    /// The next round is chambered at once on a shot (no bolt cycle).
    bool SemiAuto = false;
    /// Reloads do not consume AmmoPack.
    bool InfinityAmmo = true;
    /// Bullets created per shot.
    int BulletNum = 1;
    /// Random spread bound of a shot: each axis draws -Spread..Spread-1 thousandths.
    int Spread = 0;
    /// Rounds in the magazine, not counting the chambered one.
    int Clip = 30;
    int ClipSize = 30;
    /// Rounds in the chamber (0 or 1).
    int AmmoIn = 1;
    /// Spare rounds.
    int AmmoPack = 90;
    /// Look sensitivity multiplier while zoomed; recomputed every zoomed frame.
    float MouseSensitiveZoom = 0.5f;
    /// The case of the current bolt cycle has been ejected.
    bool boltout = false;
    /// Game time of the last shot (seconds).
    float timefire = 0;
    /// Cycle state (see State).
    int gunState = Ready;
    /// Plays the rifle's sounds; the own audio source, if any.
    engine::Ref<engine::AudioSource> audiosource;
    /// Field of view when not zoomed (the main camera's, before the first frame).
    float fovTemp = 60;
    /// Game time at which the last shot's cooldown began.
    float cooldowntime = 0;
    /// Rest pose of the model (its local pose at creation).
    engine::Quat rotationTemp{1, 0, 0, 0};
    engine::Vec3 positionTemp{0};
    /// Clip names.
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    /// The view controller, found under the model's root before the first frame.
    engine::Ref<FPSController> FPSmotor;
    /// The scope's crosshair overlay.
    engine::Ref<engine::Image> crossHairOwnUse;
    /// The aim dot shown when not zoomed; pure green marks a target under the aim.
    engine::Ref<engine::Image> simpleAim;
    /// The zoom slider, 0 to the number of zoom steps - 1 (the holder sets the maximum).
    engine::Ref<engine::Slider> mainSlider;
    /// The bullet-follow camera and the camera that draws the rifle model.
    engine::Ref<engine::Camera> followCam;
    engine::Ref<engine::Camera> gunCam;
    /// Follow-camera offset of the alternative launch (cameraSlowmotion).
    engine::Vec3 offSet2{0};
    /// The bullet of the last shot while it exists.
    engine::Ref<engine::GameObject> bullet;
    /// Rifle model shown in the world while the bullet camera runs.
    engine::Ref<engine::GameObject> firstGun;
    /// Parts hidden while the bullet camera runs.
    std::vector<engine::Ref<engine::GameObject>> gunHideParts;
    /// The slow-motion controller.
    engine::Ref<TimeManager> time;
    /// Where the follow camera glides to at launch.
    engine::Ref<engine::GameObject> followCamEndPosition;
    /// The follow camera tracks the bullet's "point2" every frame.
    bool tempChk = false;
    /// Start rotation of the follow camera at launch.
    engine::Ref<engine::Transform> followInitialPosition;
    /// Muzzle glow of bullet-camera shots; may be empty.
    engine::Ref<engine::ParticleSystem> fireGlow;
    /// Cleared when the bullet object is removed; nothing reads it.
    bool test = false;

    /// The active rifle: the last one to start.
    static inline engine::Ref<Gun> instance;
    /// Request (from the ray detection) to unparent the follow camera from the bullet.
    static inline bool camDetachChk = false;
    static void Statics(engine::StaticSet<Gun>& s) { s("instance", &instance)("camDetachChk", &camDetachChk); }

    /// Local pose of the follow camera under the main camera between shots.
    static constexpr engine::Vec3 kFollowRestPosition{-0.545f, 0.0699996874f, -0.982f};
    static constexpr engine::Vec3 kFollowRestEuler{0, 27.055f, 0};
    /// Time scale of a camera launch.
    static constexpr float kLaunchTimeScale = 0.01f;
    /// Game seconds of the follow camera's glide out of the rifle.
    static constexpr float kLaunchGlideSeconds = 0.045f;

    /// Switches this rifle in or out of use: the model's object, the zoom, the lowered model and
    /// the main camera's field of view.
    void SetActive(bool active);
    /// Takes the zoom step from the slider (bound to its value-changed event).
    void sliderValue();
    /// One zoom step in (plus > 0) or out.
    void ZoomDelta(int plus);
    /// Requests a reload (only when ready): the magazine and chamber are dropped.
    void Reload();
    /// Raises or lowers the scope.
    void Zoom();
    /// Raises the scope and cycles through its steps; past the last step the scope goes down.
    void ZoomToggle();
    void OffsetAdjust(const engine::Vec2& adj);
    /// Fires, when ready and FireRate has passed since the last shot.
    void Shoot();
    /// Enables the bullet's flight (a plain shot, 0.01 s after firing).
    void bulletOn();
    /// The camera launch: the follow camera onto the bullet, the flight, the chase.
    engine::Sequence GunParts();
    /// The alternative launch (not started by Shoot; for scene bindings).
    engine::Sequence cameraSlowmotion();
    /// Restores the follow camera and the aim overlay; called when the bullet is removed.
    void CamReset();

    static void Fields(engine::FieldSet<Gun>& f);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    engine::Animation* animation() const;
    void StepCycle(engine::Animation& animation);
    void PlayWithFade(engine::Animation& animation, const std::string& clip);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void Refill();
    void EjectCase();
    void FireBullet();
    void StartCameraLaunch();
    int zoomSteps() const { return static_cast<int>(ZoomFOVLists.size()); }

    std::size_t sliderListener_ = 0;
};

} // namespace game
