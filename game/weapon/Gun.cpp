/*
 * Runs a rifle as a state machine stepped once a frame and stages the flight of its bullets.
 * Update carries gunState through cooldown, bolt and reload, and Shoot is accepted in the ready
 * state only. A shot spawns its bullet at the main camera, then either starts its flight after a
 * short delay or, with the aim dot green, hands the view to the follow camera and lets GunParts
 * time the steps. The bullet reference ties this together: once it is empty the sequence stops,
 * Update asks for normal speed and LateUpdate gives the view back. The slider, the zoom methods
 * and Update's field of view share IndexZoom and Zooming.
 */
#include "game/weapon/Gun.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/FocusBlur.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/follow.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/SmoothFollow.h"
#include "game/weapon/TimeManager.h"
#include "game/weapon/bulletDetector.h"

namespace game {

namespace {

constexpr float kFade = 0.5f;
constexpr float kIdleFade = 0.3f;
/// Normalised times at which the bolt and the reload complete.
constexpr float kBoltDone = 0.9f;
constexpr float kReloadDone = 0.8f;
/// Time scale below which a rifle sound is not slowed further.
constexpr float kLowestPitch = 0.5f;
/// Delay of a plain shot's flight (game seconds).
constexpr float kPlainShotDelay = 0.01f;
/// Sparks of the muzzle flash of a shot.
constexpr int kMuzzleFlashParticles = 12;
constexpr const char* kAnimalCameraName = "AnimalCamera";

void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

void SetListenerEnabled(engine::Camera* camera, bool enabled) {
    if (!camera) return;
    if (auto* listener = camera->gameObject().GetComponent<engine::AudioListener>()) listener->SetEnabled(enabled);
}

/// Enables the animation of a bullet child: its animator, or else its clip animation.
void EnableAnimation(engine::GameObject& object) {
    if (auto* animator = object.GetComponent<engine::Animator>()) {
        animator->SetEnabled(true);
    } else if (auto* clips = object.GetComponent<engine::Animation>()) {
        clips->SetEnabled(true);
    }
}

void SetSmoothFollowEnabled(engine::Camera& camera, bool enabled) {
    if (auto* chase = camera.gameObject().GetComponent<SmoothFollow>()) chase->SetEnabled(enabled);
}

} // namespace

// The limit of 0 to 4 on gunState matches the State values, so a new state needs a wider limit
// here as well as a case in StepCycle.
void Gun::Fields(engine::FieldSet<Gun>& f) {
    using engine::FieldFlags;
    f("Active", &Gun::Active)("Bullets", &Gun::Bullets)("Shell", &Gun::Shell)("ShellSpawn", &Gun::ShellSpawn)(
        "NormalCamera", &Gun::NormalCamera)("FireRate", &Gun::FireRate, engine::FieldRange::Between(0, 60))(
        "KickPower", &Gun::KickPower)("ZoomFOVLists", &Gun::ZoomFOVLists, engine::FieldRange::Inside(0, 180).Items(1))(
        "IndexZoom", &Gun::IndexZoom, engine::FieldRange::AtLeast(0))("Offset", &Gun::Offset)(
        "CooldownTime", &Gun::CooldownTime, engine::FieldRange::Between(0, 60))(
        "BoltTime", &Gun::BoltTime, engine::FieldRange::Between(0, 60))("HideGunWhileZooming", &Gun::HideGunWhileZooming)(
        "SoundGunFire", &Gun::SoundGunFire)("SoundBoltEnd", &Gun::SoundBoltEnd)("SoundBoltStart", &Gun::SoundBoltStart)(
        "SoundReloadStart", &Gun::SoundReloadStart)("SoundReloadEnd", &Gun::SoundReloadEnd)(
        "MouseSensitive", &Gun::MouseSensitive)("Zooming", &Gun::Zooming)("SemiAuto", &Gun::SemiAuto)(
        "InfinityAmmo", &Gun::InfinityAmmo)("BulletNum", &Gun::BulletNum, engine::FieldRange::Between(0, 64))(
        "Spread", &Gun::Spread, engine::FieldRange::AtLeast(0))("Clip", &Gun::Clip, engine::FieldRange::AtLeast(0))(
        "ClipSize", &Gun::ClipSize, engine::FieldRange::AtLeast(0))(
        "AmmoIn", &Gun::AmmoIn, engine::FieldRange::AtLeast(0))(
        "AmmoPack", &Gun::AmmoPack, engine::FieldRange::AtLeast(0))("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)(
        "gunState", &Gun::gunState, engine::FieldRange::Between(0, 4))("IdlePose", &Gun::IdlePose)(
        "ShootPose", &Gun::ShootPose)("ReloadPose", &Gun::ReloadPose)("BoltPose", &Gun::BoltPose)(
        "crossHairOwnUse", &Gun::crossHairOwnUse, FieldFlags::Required)(
        "simpleAim", &Gun::simpleAim, FieldFlags::Required)("mainSlider", &Gun::mainSlider, FieldFlags::Required)(
        "followCam", &Gun::followCam, FieldFlags::Required)("gunCam", &Gun::gunCam, FieldFlags::Required)(
        "offSet2", &Gun::offSet2)("firstGun", &Gun::firstGun)("gunHideParts", &Gun::gunHideParts)(
        "time", &Gun::time, FieldFlags::Required)(
        "followCamEndPosition", &Gun::followCamEndPosition, FieldFlags::Required)("tempChk", &Gun::tempChk)(
        "followInitialPosition", &Gun::followInitialPosition, FieldFlags::Required)("fireGlow", &Gun::fireGlow);
}

// Null when the model has no clip animation, and callers must allow for it: Update then skips the
// cycle, the zoom and the sound pitch, while Shoot still fires but plays no clip.
engine::Animation* Gun::animation() const { return gameObject().GetComponent<engine::Animation>(); }

// ---- Lifecycle ---------------------------------------------------------------------------------

void Gun::Awake() {
    // The rest pose must be read before the model is lowered. FixedUpdate eases the model back to
    // positionTemp, which makes the rifle rise into view; read afterwards, the rest height would
    // itself be one unit too low.
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    transform().SetLocalPosition(positionTemp - engine::math::kUp);
}

void Gun::Start() {
    instance = this;
    FPSmotor = transform().root().gameObject().GetComponentInChildren<FPSController>();
    Zooming = false;
    audiosource = gameObject().GetComponent<engine::AudioSource>();
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // The chamber holds one round at most, so a value of 5 from the scene data becomes 1.
    if (AmmoIn > 1) AmmoIn = 1;
    if (followCam && !followCam->gameObject().GetComponent<SmoothFollow>())
        world().log().Write(engine::PathOf(followCam->gameObject()) +
                            ": the follow camera has no SmoothFollow: bullet cameras will not chase the bullet");
}

// The handle doubles as a flag: while it is not zero a listener is registered and no second one is
// added. OnDisable sets it back to zero so that the next enable registers again.
void Gun::OnEnable() {
    // The shared zoom slider drives the rifle in use only.
    if (mainSlider && !sliderListener_)
        sliderListener_ = mainSlider->onValueChanged.AddListener([this](float) { sliderValue(); });
}

void Gun::OnDisable() {
    if (mainSlider && sliderListener_) mainSlider->onValueChanged.RemoveListener(sliderListener_);
    sliderListener_ = 0;
}

void Gun::OnDestroy() {
    // A bullet removed later in the same scene unload must not reset a rifle that is gone.
    if (instance == this) instance = nullptr;
}

// The zoom is reset whether the rifle is taken up or put away, so it comes back with the scope
// down at step 0. The model again starts one unit below its rest place, for FixedUpdate to raise.
void Gun::SetActive(bool active) {
    Active = active;
    gameObject().SetActive(active);
    IndexZoom = 0;
    Zooming = false;
    transform().SetLocalPosition(positionTemp - engine::math::kUp);
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

// ---- Each frame ----------------------------------------------------------------------------------

void Gun::Update() {
    engine::World& w = world();
    // A bullet in flight keeps its slow motion. Once there is none, scale 1 is asked for on each
    // frame until the clock is back to normal, but only while the level is in play.
    if (!bullet && w.time().timeScale() != 1 && time && TimeManager::LevelInPlay()) time->DoSlowotion(1, 1);
    // Notifies the slider's binding (sliderValue), which resets the step and the zoom text.
    if (!Zooming && mainSlider) mainSlider->SetValue(0);
    // HideGun receives false while the scope is up and true while it is down. The call is left out
    // while the main camera is off, as it is during a bullet camera launch.
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) FPSmotor->HideGun(!Zooming);

    engine::Animation* clips = animation();
    if (!clips || !Active) return;
    StepCycle(*clips);

    if (FPSmotor) {
        // MouseSensitiveZoom is recomputed further down, so a new zoom step reaches the look speed
        // one frame later.
        const float sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->sensitivityXMult = sensitivity;
        FPSmotor->sensitivityYMult = sensitivity;
        FPSmotor->Noise = Zooming;
    }

    if (NormalCamera) {
        float& fov = NormalCamera->fieldOfView;
        if (!Zooming) {
            // Closes a tenth of the gap each frame: from 20 towards 60 the view goes to 24, then
            // 27.6. Because it counts frames and not game time, slow motion does not slow it.
            fov += (fovTemp - fov) / 10;
        } else if (!ZoomFOVLists.empty()) {
            const float zoomFov = ZoomFOVLists[static_cast<std::size_t>(IndexZoom)];
            // The narrower the view, the slower the look: with MouseSensitive at 1, a step of 20
            // degrees gives 0.32 and one of 5 degrees gives 0.08.
            MouseSensitiveZoom = MouseSensitive * 0.16f / 10 * zoomFov;
            fov += (zoomFov - fov) / 10;
        }
    }

    if (audiosource) audiosource->pitch = std::max(w.time().timeScale(), kLowestPitch);
}

// Makes at most one state change per call. Cooldown waits on game time, while Bolt and Reloading
// wait on the normalised time of their clips, so the length and speed of those clips set the pace
// of the rifle.
void Gun::StepCycle(engine::Animation& clips) {
    switch (gunState) {
        case Ready:
            // A loaded rifle rests here until a shot or a reload empties the chamber. With the
            // chamber empty, the magazine decides between a bolt cycle and a reload.
            if (AmmoIn >= 1) break;
            if (Clip < 1) {
                gunState = ReloadRequested;
                break;
            }
            PlayWithFade(clips, BoltPose);
            gunState = Bolt;
            if (FPSmotor && Zooming) {
                FPSmotor->CameraForceRotation({0, 0, 20});
                FPSmotor->Stun(0.2f);
            }
            PlaySound(SoundBoltStart);
            // The round leaves the magazine now but reaches the chamber only when the bolt
            // completes: Clip goes from 30 to 29 here, and AmmoIn becomes 1 in the Bolt case.
            --Clip;
            break;
        case Cooldown:
            // With the default of 0.8, a shot at 10 s makes the rifle ready at 10.8 s; the next
            // frame finds the chamber empty and starts the bolt.
            if (world().time().gameTime() >= cooldowntime + CooldownTime) gunState = Ready;
            break;
        case Bolt: {
            // PlayWithFade made the bolt clip the default one when this state was entered, so
            // Play() here means the bolt clip.
            engine::AnimationState* state = clips.State(clips.defaultClip);
            // A once clip at its end stays enabled at normalised time 1, so this never rewinds it.
            if (!state || !state->enabled()) clips.Play();
            engine::AnimationState* bolt = clips.State(BoltPose);
            const float boltTime = bolt ? bolt->normalizedTime() : 0;
            // The clip stays past BoltTime for many frames; boltout limits the ejection to the
            // first of them, and Shoot clears it for the next case.
            if (boltTime > BoltTime && Shell && ShellSpawn && !boltout) {
                EjectCase();
                boltout = true;
                if (FPSmotor && Zooming) {
                    FPSmotor->CameraForceRotation({0, 0, -5});
                    FPSmotor->Stun(0.1f);
                }
            }
            // Ready is set as the fade to the idle pose starts, so the next shot does not have to
            // wait for the fade.
            if (boltTime > kBoltDone) {
                AmmoIn = 1;
                gunState = Ready;
                clips.CrossFade(IdlePose, kIdleFade);
                PlaySound(SoundBoltEnd);
            }
            break;
        }
        case ReloadRequested:
            // Without a reload clip or spare rounds the request falls back to Ready. If chamber
            // and magazine are both empty, Ready requests again on the next frame, so the reload
            // starts by itself once AmmoPack is filled.
            if (!clips.State(ReloadPose) || (AmmoPack < 1 && !InfinityAmmo)) {
                gunState = Ready;
                break;
            }
            PlayWithFade(clips, ReloadPose);
            Zooming = false;
            gunState = Reloading;
            PlaySound(SoundReloadStart);
            break;
        case Reloading: {
            engine::AnimationState* reload = clips.State(ReloadPose);
            if (!reload) {
                gunState = Ready;
                break;
            }
            // gunState is a field that the scene can set, so this state can be reached without
            // ReloadRequested having started the clip.
            if (clips.defaultClip != ReloadPose) PlayWithFade(clips, ReloadPose);
            if (reload->normalizedTime() > kReloadDone) {
                gunState = Ready;
                // Only the magazine is filled. If the chamber is empty, Ready goes on to a bolt
                // cycle, so a fresh magazine of 30 ends up as 29 rounds plus one chambered.
                Refill();
                if (Clip >= 1) {
                    clips.CrossFade(IdlePose, kIdleFade);
                    PlaySound(SoundReloadEnd);
                }
            }
            break;
        }
        default:
            break;
    }
}

// The clip is recorded as the default because StepCycle restarts the default clip during the bolt
// and compares against it during a reload. The fades to the idle pose bypass this method and leave
// the default as it was.
void Gun::PlayWithFade(engine::Animation& clips, const std::string& clip) {
    clips.defaultClip = clip;
    clips.CrossFade(clip, kFade);
}

void Gun::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && audiosource) audiosource->PlayOneShot(clip);
}

// Overwrites Clip instead of adding to it. With ClipSize 30 and 40 spare rounds, the first refill
// gives 30 and leaves 10, and the next gives 10 and leaves 0.
void Gun::Refill() {
    if (InfinityAmmo) {
        Clip = ClipSize;
    } else if (AmmoPack < ClipSize) {
        Clip = AmmoPack;
        AmmoPack = 0;
    } else {
        Clip = ClipSize;
        AmmoPack -= ClipSize;
    }
}

// Serves both firing modes: StepCycle calls it part way through the bolt clip, and Shoot calls it
// at once for a semi-automatic rifle, without checking the template or the spawn point first.
void Gun::EjectCase() {
    if (!Shell || !ShellSpawn) return;
    engine::World& w = world();
    engine::GameObject& shell = w.Instantiate(*Shell, ShellSpawn->position(), ShellSpawn->rotation());
    if (auto* body = shell.GetComponent<engine::Rigidbody>()) {
        body->AddForce(ShellSpawn->right() * 2.0f);
        body->AddTorque(engine::math::EulerAngles(w.random().UniformRotation()) * 10.0f);
    }
    // The delayed removal keeps spent cases from piling up in the scene.
    w.Destroy(shell, 5);
}

void Gun::FixedUpdate() {
    if (!FPSmotor || !Active) return;
    engine::World& w = world();
    const float h = w.time().deltaTime();
    const auto t = static_cast<float>(w.time().gameTime());
    float speed = 0;
    // Half the walking velocity picks the sway: a velocity of 6 gives 3 and the quick, wide sway,
    // one of 3 gives 1.5 and the basic sway. Below 1 the frequency is 0, which holds the model
    // still at a lift of 0.05 * 0.3 = 0.015.
    if (FPSmotor->motor) speed = engine::math::Magnitude(FPSmotor->motor->velocity()) * 0.5f;
    speed = engine::math::Clamp(speed, 0, 10);
    float frequency = 1;
    float amplitude = 0.1f;
    if (speed > 2) {
        frequency = 1.4f;
        amplitude = 0.2f;
    } else if (speed < 1) {
        frequency = 0;
        amplitude = 0.05f;
    }
    // The vertical swing runs at twice the rate of the sideways one, so the model moves along an
    // arch, highest in the middle and lowest at both ends.
    const engine::Vec3 sway{amplitude * std::sin(frequency * t * 5) * 0.2f, amplitude * std::cos(frequency * t * 10) * 0.3f, 0};
    // Covers part of the remaining distance per step, 8 % with a step of 0.02 s. This same easing
    // raises the rifle after Awake or SetActive has lowered it.
    transform().SetLocalPosition(engine::math::Lerp(transform().localPosition(), positionTemp + sway, 4 * h));
    // Offsets the target from the rest rotation by the controller's rotationDif, with a roll of 7
    // degrees per unit of direction.x. The target starts from rotationTemp each time, so the
    // offsets do not add up.
    const engine::Vec3 lag{FPSmotor->rotationDif.x, FPSmotor->rotationDif.y, FPSmotor->direction.x * 7};
    const engine::Quat target = engine::math::Euler(engine::math::EulerAngles(rotationTemp) + lag);
    transform().SetLocalRotation(engine::math::Nlerp(transform().localRotation(), target, 3 * h));
}

// ---- Zoom ------------------------------------------------------------------------------------------

void Gun::sliderValue() {
    if (!mainSlider) return;
    const float value = mainSlider->value();
    if (IndexZoom <= zoomSteps() - 1) IndexZoom = static_cast<int>(value);
    // Zero must not change the scope either way: Update writes 0 while the scope is down, and step
    // 0 is also a valid step with the scope up.
    if (value > 0) {
        Zooming = true;
        SetObjectActive(simpleAim.get(), false);
    }
    // The step is cut off but the read-out is rounded: a slider value of 1.5 selects step 1 and
    // shows 8X, from 7.5.
    if (GamePlay_UI_Handler::instance && GamePlay_UI_Handler::instance->ZoomText)
        GamePlay_UI_Handler::instance->ZoomText->text = std::to_string(static_cast<int>(std::lround(value * 5))) + "X";
}

// Stops at both ends, where ZoomToggle starts over: with three steps it stays within 0 to 2. A
// plus of 0 counts as a step out.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus <= 0) {
        if (IndexZoom > 0) --IndexZoom;
    } else if (IndexZoom < zoomSteps() - 1) {
        ++IndexZoom;
    }
    // The slider and the zoom read-out follow the step; left alone, they would show the old one.
    if (Zooming && mainSlider) mainSlider->SetValue(static_cast<float>(IndexZoom));
}

// Because the chambered round goes too, a completed reload is followed by a bolt cycle before the
// next shot. Outside Ready the call is ignored, so a running bolt or reload is not restarted.
void Gun::Reload() {
    if (gunState != Ready) return;
    Clip = 0;
    AmmoIn = 0;
    gunState = ReloadRequested;
}

void Gun::Zoom() { Zooming = !Zooming; }

// Moves on before showing: with three steps, starting from step 0, successive calls give step 1,
// step 2, and then the scope down at step 0.
void Gun::ZoomToggle() {
    Zooming = true;
    if (IndexZoom < zoomSteps() - 1) {
        ++IndexZoom;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}

void Gun::OffsetAdjust(const engine::Vec2& adj) { Offset += adj; }

// ---- Firing -------------------------------------------------------------------------------------------

void Gun::Shoot() {
    engine::World& w = world();
    const double now = w.time().gameTime();
    // The comparison is strict: with FireRate 0.2, a shot at 10 s holds back the next one until
    // just after 10.2 s.
    if (!Active || !(now > timefire + FireRate) || gunState != Ready) return;
    if (AmmoIn >= 1) {
        if (FPSmotor) FPSmotor->Stun(KickPower);
        PlaySound(SoundGunFire);
        for (int i = 0; i < BulletNum; ++i)
            if (Bullets) FireBullet();
        // Every shot flashes at the muzzle; a camera launch keeps the glow on through its glide.
        if (fireGlow && !follow::followChk) {
            fireGlow->Emit(kMuzzleFlashParticles);
            fireGlow->Stop();
        }
        boltout = false;
        if (engine::Animation* clips = animation()) {
            clips->Stop();
            clips->Play(ShootPose);
        }
        timefire = cooldowntime = static_cast<float>(now);
        // A semi-automatic shot chambers the next round from the magazine at once: Clip goes from
        // 30 to 29, AmmoIn stays 1 and gunState stays Ready, so FireRate alone sets the pace.
        if (SemiAuto) {
            EjectCase();
            if (Clip <= 0) {
                gunState = ReloadRequested;
            } else {
                --Clip;
                AmmoIn = 1;
            }
        } else {
            gunState = Cooldown;
            --AmmoIn;
        }
    }
    // Replaces the Cooldown set above when the last round has gone. The bolt takes its round out
    // of Clip, so Clip is already 0 when that round is fired, and the reload follows with no
    // cooldown or bolt in between.
    if (Clip <= 0) gunState = ReloadRequested;
}

void Gun::FireBullet() {
    if (!NormalCamera) return;
    engine::World& w = world();
    // Decides for this shot between a plain flight and the bullet camera, and needs an exact match
    // with pure green. The flag is shared: Shoot reads it for the muzzle flash and LateUpdate to
    // choose the camera, so it has to be set before the launch.
    follow::followChk = simpleAim && simpleAim->color == engine::Color::Green();
    const engine::Transform& view = NormalCamera->transform();
    engine::GameObject& shot = w.Instantiate(*Bullets, view.position(), view.rotation());
    bullet = &shot;

    const int r1 = w.random().Range(-Spread, Spread);
    const int r2 = w.random().Range(-Spread, Spread);
    const int r3 = w.random().Range(-Spread, Spread);
    // The offset and the random draw are thousandths of the unit view direction: an Offset.x of 2
    // with a draw of 3 shifts it by 0.005, at most about 0.05 units over a distance of 10.
    const engine::Vec3 aim = view.forward() + engine::Vec3{Offset.x + static_cast<float>(r1), Offset.y + static_cast<float>(r2),
                                                           static_cast<float>(r3)} * 0.001f;
    shot.transform().SetRotation(engine::math::LookRotation(aim));

    if (follow::followChk) {
        StartCameraLaunch();
    } else {
        Invoke("bulletOn", kPlainShotDelay, [this] { bulletOn(); });
    }
}

void Gun::StartCameraLaunch() {
    engine::World& w = world();
    if (followCam) {
        // Turned before it is enabled, so that the first picture from this camera already has the
        // starting direction.
        if (followInitialPosition) followCam->transform().SetRotation(followInitialPosition->rotation());
        followCam->SetEnabled(true);
    }
    if (fireGlow) fireGlow->Play();
    if (!NormalCamera || !NormalCamera->enabled()) return;  // a launch is already running

    // The disabled main camera marks a launch as running. The test above relies on it to run the
    // steps below once, and LateUpdate relies on it to know that the view must be handed back.
    NormalCamera->SetEnabled(false);
    if (gunCam) gunCam->SetEnabled(false);
    if (firstGun) firstGun->SetActive(true);
    for (const auto& part : gunHideParts)
        if (part) part->SetActive(false);
    if (engine::GameObject* animalCamera = w.Find(kAnimalCameraName))
        if (auto* camera = animalCamera->GetComponent<engine::Camera>()) camera->SetEnabled(false);
    SetListenerEnabled(NormalCamera.get(), false);
    if (time) time->DoSlowotion(kLaunchTimeScale, 300);
    // At the launch scale of 0.01 this glide of 0.045 game seconds lasts about 4.5 real seconds.
    if (followCam && followCamEndPosition)
        w.tweens().MoveTo(followCam->transform(), followCamEndPosition->transform().position(), kLaunchGlideSeconds);
    SetObjectActive(crossHairOwnUse.get(), false);
    SetObjectActive(simpleAim.get(), false);
    StartSequence(GunParts());
}

// Runs some time after the shot, from the delayed call or from GunParts, so the bullet may already
// have been removed.
void Gun::bulletOn() {
    if (!bullet) return;
    if (auto* flight = bullet->GetComponent<AS_Bullet>()) flight->SetEnabled(true);
    // The trail is the shot's tracer: the player sees where the round went.
    if (auto* trail = bullet->GetComponent<engine::TrailRenderer>()) trail->SetEnabled(true);
}

// The bullet can be removed during any wait, so it is tested again after each one before it is
// used. A new step with its own wait needs the same test.
engine::Sequence Gun::GunParts() {
    engine::World& w = world();
    // Slightly longer than the glide of 0.045, so the camera has arrived before it is turned to
    // the bullet and attached.
    co_await engine::WaitSeconds(0.0455f);
    if (!bullet) co_return;
    if (followCam) {
        w.tweens().LookTo(followCam->transform(), bullet->transform().position(), 0.01f);
        // From here the camera travels with the bullet. LateUpdate, on camDetachChk, or CamReset
        // takes it off again.
        followCam->transform().SetParent(&bullet->transform(), true);
    }

    co_await engine::WaitSeconds(0.0001f);
    if (!bullet) co_return;
    bulletOn();
    if (bulletDetector::instance) bulletDetector::instance->slowMotionNow(0.004f, 400);

    // The first child starts after 0.002 s and the second 0.008 s later; a bullet with fewer
    // children just passes through the waits.
    for (std::size_t child = 0; child < 2; ++child) {
        co_await engine::WaitSeconds(child == 0 ? 0.002f : 0.008f);
        if (!bullet) co_return;
        if (bullet->transform().childCount() > child) EnableAnimation(bullet->transform().GetChild(child).gameObject());
    }

    co_await engine::WaitSeconds(0.008f);
    if (!bullet) co_return;
    // The two children animated above are hidden just before SmoothFollow takes over the camera.
    for (std::size_t child = 0; child < 2 && child < bullet->transform().childCount(); ++child)
        bullet->transform().GetChild(child).gameObject().SetActive(false);
    if (followCam) {
        SetSmoothFollowEnabled(*followCam, true);
        if (auto* blur = followCam->gameObject().GetComponent<engine::FocusBlur>()) blur->SetEnabled(true);
    }
    if (auto* sound = bullet->GetComponent<engine::AudioSource>()) sound->SetEnabled(true);
    if (auto* trail = bullet->GetComponent<engine::TrailRenderer>()) trail->SetEnabled(true);
    if (bulletDetector::instance) bulletDetector::instance->slowMotionNow(0.3f, 400);

    co_await engine::WaitSeconds(0.004f);
    if (!bullet) co_return;
    // Takes back the model changes of StartCameraLaunch while the bullet is still flying. The main
    // camera stays off until LateUpdate finds the launch over.
    if (fireGlow) fireGlow->Stop();
    if (firstGun) firstGun->SetActive(false);
    for (const auto& part : gunHideParts)
        if (part) part->SetActive(true);
}

engine::Sequence Gun::cameraSlowmotion() {
    engine::World& w = world();
    // The view switch and the half second wait are skipped when the main camera is already off.
    if (NormalCamera && NormalCamera->enabled()) {
        NormalCamera->SetEnabled(false);
        if (followCam) followCam->SetEnabled(true);
        if (gunCam) gunCam->SetEnabled(false);
        for (const auto& part : gunHideParts)
            if (part) part->SetActive(false);
        co_await engine::WaitSeconds(0.5f);
    }
    if (firstGun) firstGun->SetActive(true);
    if (!Bullets || !NormalCamera) co_return;
    const engine::Transform& view = NormalCamera->transform();
    bullet = &w.Instantiate(*Bullets, view.position(), view.rotation());
    // Makes LateUpdate steer the camera to the bullet's marker. StartCameraLaunch and GunParts do
    // not set it; they rely on SmoothFollow for the chase.
    tempChk = true;
    if (followCam) {
        followCam->transform().LookAt(bullet->transform().position());
        followCam->transform().Translate(bullet->transform().position() + offSet2, true);
    }
}

// ---- Camera switching ---------------------------------------------------------------------------------

void Gun::LateUpdate() {
    // The request arrives through a static flag and is served once. It is held over while this
    // rifle has no bullet.
    if (bullet && camDetachChk) {
        if (followCam) followCam->transform().SetParent(nullptr, true);
        camDetachChk = false;
    }
    // followChk is not cleared here when a bullet goes, so a missing bullet has to end the launch
    // by itself. This branch also runs on ordinary frames, which is why the main camera is tested
    // before it is enabled.
    if (!follow::followChk || !bullet) {
        if (NormalCamera && !NormalCamera->enabled()) {
            NormalCamera->SetEnabled(true);
            if (gunCam) gunCam->SetEnabled(true);
        }
        if (followCam) followCam->SetEnabled(false);
        return;
    }
    // A new move of 0.1 s towards the marker's present place starts each frame, so the camera
    // trails the moving bullet. A bullet without that child leaves the camera where it is.
    if (tempChk && followCam)
        if (engine::Transform* marker = bullet->transform().Find("point2"))
            world().tweens().MoveTo(followCam->transform(), marker->position(), 0.1f);
}

void Gun::CamReset() {
    Bullet_hitted = false;
    // Normal speed comes with the normal physics step (the clock sets both).
    world().time().SetTimeScale(1);
    if (followCam) {
        engine::Transform& camera = followCam->transform();
        // The rest pose is relative to the main camera, so the parent must be set before the local
        // position and angles. The chase is switched off as well, or it would go on moving the
        // camera away from that pose.
        camera.SetParent(NormalCamera ? &NormalCamera->transform() : nullptr, true);
        SetSmoothFollowEnabled(*followCam, false);
        camera.SetLocalPosition(kFollowRestPosition);
        camera.SetLocalEulerAngles(kFollowRestEuler);
    }
    SetObjectActive(simpleAim.get(), true);
    SetListenerEnabled(NormalCamera.get(), true);
    // This call has the last word on the aim dot: it stays visible only if the scope is down.
    SetObjectActive(simpleAim.get(), !Zooming);
}

} // namespace game
