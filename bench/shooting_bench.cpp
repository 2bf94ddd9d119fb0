// What shooting costs to simulate, on level slot 1 of mode 1 of the gameplay scene in play:
//
//  1. one frame with a bullet in flight (every behaviour, the physics steps, the bullet's hit ray
//     and look-ahead): goal at most 0.5 ms of CPU;
//  2. a whole bullet-camera shot, from the shot through the camera launch (time at 0.01, the follow
//     camera's 4.5 s glide) and the chase with the ray detectors and the bullet-follow preset to the
//     head shot that kills: goal at most 0.2 s of CPU;
//  3. a frame in play with the aim ray casting every frame (resting on a target's head, so it
//     paints, animates and shows every frame), against the same frames without it: goal at most
//     0.05 ms of CPU more per frame.
//
//   shooting_bench [repeats]   (default 10)
//
// Host set-up and content loading are not counted; only the frames are.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/GameHost.h"
#include "app/ShootingSteps.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/camRAy.h"
#include "game/damage/DamageManager.h"
#include "game/menu/Guns_Selection.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";
constexpr const char* kHead = "Level_01/Targets/Target_A/Armature/Hips/Spine/Chest/Neck/Head/Head";

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

/// The gameplay scene on level slot 1 of mode 1, the objective dismissed, the rifle ready.
struct Level {
    std::unique_ptr<app::GameHost> host;

    Level() {
        auto store = std::make_unique<engine::MemoryStore>();
        store->SetInt("Mode", 1);
        game::GlobalScripts::CurrLevelIndex = 1;
        game::GlobalScripts::GameStarted = false;
        game::GlobalScripts::timeOver = false;
        game::Guns_Selection::g_no = 0;
        game::DamageManager::KilledAnimal = 0;
        app::HostOptions options;
        options.contentDir = kContent;
        options.seed = 7;
        host = std::make_unique<app::GameHost>(options, std::move(store));
        host->OpenScene("Game_Play");
        Run(60);
        game::GamePlay_UI_Handler::instance->OnObjectiveOk();
        Run(60);
    }
    engine::World& world() { return host->world(); }
    game::Gun& rifle() { return *game::Gun::instance; }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) host->Frame();
    }
    /// Turns the view onto an object's collider, as the scenario step does.
    void Aim(const char* path) {
        const engine::GameObject* target = world().Find(path);
        const engine::Vec3 point = target->GetComponent<engine::Collider>()->bounds().center();
        for (int i = 0; i < 4; ++i) {
            app::PointViewAt(*game::FPSController::instance, point);
            host->Frame();
        }
    }
    /// Until the rifle can fire again: ready, no bullet out, and its fire rate passed.
    void WaitUntilReady() {
        auto busy = [this] {
            const game::Gun& gun = rifle();
            return gun.gunState != game::Gun::Ready || gun.bullet ||
                   !(world().time().gameTime() > gun.timefire + gun.FireRate);
        };
        for (int i = 0; i < 2000 && busy(); ++i) host->Frame();
    }
};

int FrameWithABulletInFlight(int repeats) {
    Level level;
    // Aimed over the targets' heads: every shot misses and flies its whole life.
    game::FPSController& view = *game::FPSController::instance;
    view.rotationX = view.rotationXtemp = 5;
    view.rotationY = view.rotationYtemp = 10;
    level.Run(10);
    double seconds = 0;
    long frames = 0;
    for (int shot = 0; shot < repeats; ++shot) {
        level.WaitUntilReady();
        level.rifle().Shoot();
        if (!level.rifle().bullet) {
            std::fprintf(stderr, "shooting_bench: the rifle did not fire\n");
            return 1;
        }
        const double start = CpuSeconds();
        while (level.rifle().bullet) {
            level.host->Frame();
            ++frames;
        }
        seconds += CpuSeconds() - start;
    }
    std::printf("frame with a bullet in flight:   %7ld frames, %8.4f ms of CPU per frame (goal <= 0.5 ms)\n", frames,
                seconds / static_cast<double>(frames) * 1000);
    return 0;
}

int BulletCameraShot(int repeats) {
    double seconds = 0, worst = 0;
    long frames = 0;
    for (int i = 0; i < repeats; ++i) {
        Level level;
        level.Aim(kHead);
        if (level.rifle().simpleAim->color != engine::Color::Green()) {
            std::fprintf(stderr, "shooting_bench: the aim ray did not mark the head\n");
            return 1;
        }
        // The bullet follower frames the shot (the first preset), not a random one.
        game::AS_ActionCamera& action = *game::AS_ActionCamera::instance;
        action.RandomIndex = false;
        action.PresetIndex = 0;
        game::DamageManager* target = level.world().Find("Level_01/Targets/Target_A")->GetComponent<game::DamageManager>();
        const double start = CpuSeconds();
        level.rifle().Shoot();
        long shotFrames = 0;
        while ((!target->killed || level.rifle().bullet) && shotFrames < 20000) {
            level.host->Frame();
            ++shotFrames;
        }
        const double shot = CpuSeconds() - start;
        if (!target->killed) {
            std::fprintf(stderr, "shooting_bench: the bullet-camera shot did not kill\n");
            return 1;
        }
        seconds += shot;
        worst = std::max(worst, shot);
        frames += shotFrames;
    }
    std::printf("bullet-camera shot, launch to impact: %5.0f frames (%.1f s of real time), %7.4f s of CPU on average, "
                "%.4f s at worst (goal <= 0.2 s)\n",
                static_cast<double>(frames) / repeats, static_cast<double>(frames) / repeats / 60.0, seconds / repeats, worst);
    return 0;
}

int FrameWithTheAimRay(int repeats) {
    Level level;
    level.Aim(kHead);
    game::camRAy* aim = level.world().FindObjectOfType<game::camRAy>();
    if (!aim || level.rifle().simpleAim->color != engine::Color::Green()) {
        std::fprintf(stderr, "shooting_bench: no aim ray resting on the head\n");
        return 1;
    }
    // Blocks with and without the ray, interleaved, so both see the same scene and machine load.
    constexpr int kBlock = 120;
    double with = 0, without = 0;
    for (int i = 0; i < repeats * 5; ++i) {
        for (const bool on : {true, false}) {
            aim->SetEnabled(on);
            const double start = CpuSeconds();
            level.Run(kBlock);
            (on ? with : without) += CpuSeconds() - start;
        }
    }
    const double frames = repeats * 5.0 * kBlock;
    std::printf("frame in play with the aim ray:  %8.4f ms of CPU, without it %8.4f ms: %+.4f ms (goal <= +0.05 ms)\n",
                with / frames * 1000, without / frames * 1000, (with - without) / frames * 1000);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 10;
    if (repeats < 1) {
        std::fprintf(stderr, "usage: shooting_bench [repeats]\n");
        return 2;
    }
    if (int failed = FrameWithABulletInFlight(repeats)) return failed;
    if (int failed = BulletCameraShot(repeats)) return failed;
    return FrameWithTheAimRay(repeats);
}
