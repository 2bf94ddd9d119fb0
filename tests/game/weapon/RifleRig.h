#pragma once
// A player rig built in code for the rifle and bullet tests: the view controller with its view
// camera, the gun camera (animator with "zoom"), the follow camera resting under the main camera
// with its chase (disabled),
// the rifle holder with one rifle (clips Idle, Shoot, Bolt, Reload), the slow-motion controller and
// detector, the scope overlay, and a bullet template shaped like the game's. Nothing else is in
// the world, so a shot flies into empty space unless a test adds something to hit.

#include <memory>
#include <string>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/FocusBlur.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/bullet/AS_Bullet.h"
#include "game/state/GlobalScripts.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"
#include "game/weapon/SmoothFollow.h"
#include "game/weapon/TimeManager.h"
#include "game/weapon/bulletDetector.h"

namespace rig {

constexpr double kFrame = 1.0 / 60;

inline std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length,
                                                   engine::WrapMode mode = engine::WrapMode::Once) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = mode;
    return clip;
}

/// The bullet: a rigid body without gravity, the flight disabled, two animated children, a
/// disabled audio source and trail, and the children "point2" and "Behind".
inline std::shared_ptr<engine::Template> BulletTemplate(bool gravity = false) {
    return engine::Template::FromBuilder("Bullet", [gravity](engine::World& w) -> engine::GameObject& {
        engine::GameObject& root = w.CreateObject("Bullet");
        root.SetTag("Bullet");
        root.AddComponent<engine::Rigidbody>().SetUseGravity(gravity);
        root.AddComponent<game::AS_Bullet>().SetEnabled(false);
        root.AddComponent<engine::AudioSource>().SetEnabled(false);
        root.AddComponent<engine::TrailRenderer>().SetEnabled(false);
        for (const char* name : {"Spin", "Flash"}) {
            auto& animation = w.CreateObject(name, &root.transform()).AddComponent<engine::Animation>();
            animation.clips.push_back(Clip("Spin", 1, engine::WrapMode::Loop));
            animation.defaultClip = "Spin";
            animation.SetEnabled(false);
        }
        w.CreateObject("point2", &root.transform()).transform().SetLocalPosition({0, 0.1f, -0.5f});
        w.CreateObject("Behind", &root.transform()).transform().SetLocalPosition({0, 0.2f, -1});
        return root;
    });
}

struct RifleRig {
    test_support::InstalledWorld world;
    engine::GameObject* player = nullptr;
    engine::GameObject* mainView = nullptr;
    engine::GameObject* gunView = nullptr;
    engine::GameObject* followView = nullptr;
    engine::GameObject* rifle = nullptr;
    engine::GameObject* firstGun = nullptr;
    engine::GameObject* hidden = nullptr;
    engine::GameObject* followEnd = nullptr;
    engine::GameObject* followStart = nullptr;
    engine::GameObject* animalView = nullptr;
    game::FPSController* look = nullptr;
    game::TimeManager* time = nullptr;
    game::bulletDetector* detector = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Camera* gunCamera = nullptr;
    engine::Camera* followCamera = nullptr;
    engine::Animator* gunViewAnimator = nullptr;
    game::GunHanddle* holder = nullptr;
    game::Gun* gun = nullptr;
    engine::Animation* clips = nullptr;
    engine::Image* crossHair = nullptr;
    engine::Image* aim = nullptr;
    engine::Slider* slider = nullptr;
    engine::ParticleSystem* glow = nullptr;
    game::SmoothFollow* chase = nullptr;
    std::shared_ptr<engine::Template> bullet = BulletTemplate();

    RifleRig() {
        game::GlobalScripts::GameStarted = true;  // the level is in play
        world.BeginBuilding();
        player = &world.CreateObject("Player");
        player->SetTag("Player");
        look = &player->AddComponent<game::FPSController>();
        time = &player->AddComponent<game::TimeManager>();  // after the view controller, before the rifle
        detector = &player->AddComponent<game::bulletDetector>();
        detector->time = time;

        mainView = &world.CreateObject("FPSCamera", &player->transform());
        mainView->transform().SetLocalPosition({0, 1.6f, 0});
        mainCamera = &mainView->AddComponent<engine::Camera>();
        mainView->AddComponent<engine::AudioListener>();
        look->FPSCamera = mainCamera;

        gunView = &world.CreateObject("GunCamera", &mainView->transform());
        gunCamera = &gunView->AddComponent<engine::Camera>();
        gunViewAnimator = &gunView->AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->parameters.push_back({"zoom", engine::AnimatorParameterType::Bool, {}});
        controller->states.push_back({"Idle", "Idle", 1});
        gunViewAnimator->clips.push_back(Clip("Idle", 1, engine::WrapMode::Loop));
        gunViewAnimator->controller = controller;
        look->GunView = gunCamera;

        followView = &world.CreateObject("FollowCamera", &mainView->transform());
        followView->transform().SetLocalPosition(game::Gun::kFollowRestPosition);
        followCamera = &followView->AddComponent<engine::Camera>();
        followCamera->SetEnabled(false);
        followView->AddComponent<engine::FocusBlur>().SetEnabled(false);
        chase = &followView->AddComponent<game::SmoothFollow>();
        chase->SetEnabled(false);
        followStart = &world.CreateObject("FollowStart", &mainView->transform());
        followEnd = &world.CreateObject("FollowEnd", &mainView->transform());
        followEnd->transform().SetLocalPosition({0, 0, 2});
        animalView = &world.CreateObject("AnimalCamera");
        animalView->AddComponent<engine::Camera>();

        engine::GameObject& holderObject = world.CreateObject("GunHolder", &mainView->transform());
        holder = &holderObject.AddComponent<game::GunHanddle>();
        holder->FPScamera = mainCamera;
        rifle = &world.CreateObject("Rifle", &holderObject.transform());
        rifle->transform().SetLocalPosition({0.2f, -0.2f, 0.5f});
        clips = &rifle->AddComponent<engine::Animation>();
        for (const auto& clip : {Clip("Idle", 1, engine::WrapMode::Loop), Clip("Shoot", 0.3f), Clip("Bolt", 0.6f),
                                 Clip("Reload", 1)})
            clips->clips.push_back(clip);
        clips->defaultClip = "Idle";
        rifle->AddComponent<engine::AudioSource>().playOnAwake = false;
        gun = &rifle->AddComponent<game::Gun>();
        glow = &rifle->AddComponent<engine::ParticleSystem>();
        glow->playOnAwake = false;

        firstGun = &world.CreateObject("FirstGun", &player->transform());
        firstGun->SetActive(false);
        hidden = &world.CreateObject("Hands", &mainView->transform());

        engine::GameObject& overlay = world.CreateObject("Overlay");
        crossHair = &world.CreateObject("CrossHair", &overlay.transform()).AddComponent<engine::Image>();
        aim = &world.CreateObject("Aim", &overlay.transform()).AddComponent<engine::Image>();
        aim->color = engine::Color::Red();
        slider = &world.CreateObject("ZoomSlider", &overlay.transform()).AddComponent<engine::Slider>();
        slider->SetWholeNumbers(false);
        holder->mainSlider = slider;

        gun->Bullets = bullet;
        gun->ZoomFOVLists = {20, 10, 5};
        gun->crossHairOwnUse = crossHair;
        gun->simpleAim = aim;
        gun->mainSlider = slider;
        gun->followCam = followCamera;
        gun->gunCam = gunCamera;
        gun->firstGun = firstGun;
        gun->gunHideParts = {hidden};
        gun->time = time;
        gun->followCamEndPosition = followEnd;
        gun->followInitialPosition = &followStart->transform();
        gun->fireGlow = glow;
        world.EndBuilding({player, animalView, &overlay});
        world.Tick(kFrame);  // first frame: every Start
    }

    /// Runs `seconds` of real time in frames of kFrame.
    void RunFor(double seconds) {
        const auto frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    /// Runs frames until `seconds` of game time passed (a bullet in flight slows the game).
    void RunGame(double seconds) {
        const double until = world.time().gameTime() + seconds - 1e-9;
        for (int i = 0; i < 100000 && world.time().gameTime() < until; ++i) world.Tick(kFrame);
    }
    /// Runs frames until `done` holds or `seconds` of game time passed; returns the game seconds run.
    template <class Done>
    double RunUntil(Done done, double seconds) {
        const double start = world.time().gameTime();
        for (int i = 0; i < 100000 && !done() && world.time().gameTime() - start < seconds; ++i) world.Tick(kFrame);
        return world.time().gameTime() - start;
    }
    /// Makes the aim dot green: a shot starts the bullet camera.
    void AimAtTarget() { aim->color = engine::Color::Green(); }
};

} // namespace rig
