/*
 * Calls the reaction methods of the bullet-camera presets directly and checks what each leaves on
 * the action camera, the two view cameras and the time scale. A rig builds a world around one
 * preset and runs a single frame before the test takes over. From there a test plays the part of
 * the bullet: it calls Shoot, a detection or a hit with the same bullet, head and impact point,
 * and often reads the result with no frame in between, so such effects must be immediate. Easing
 * and expiry need frames, which the rig steps in real seconds. GameStarted and followChk are
 * static and outlive a rig, so they are set before they matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/InstalledWorld.h"
#include "engine/render/Camera.h"
#include "game/bullet/AP_BulletFollowPreset.h"
#include "game/bullet/AP_BulletFollowPreset1.h"
#include "game/bullet/AP_FastHit.h"
#include "game/bullet/AP_HitSlowPreset.h"
#include "game/bullet/AP_SlowHitPreset.h"
#include "game/bullet/AP_Slowmotion.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/BulletFollower.h"
#include "game/bullet/follow.h"
#include "game/state/GlobalScripts.h"
#include "game/weapon/TimeManager.h"
#include "game/weapon/bulletDetector.h"
#include "tests/game/bullet/Targets.h"

namespace {

using targets::kAimHeight;
using targets::kFrame;

/// The action camera (another system owns time), the slow-motion holder, the player's camera, a
/// bullet at the origin facing +Z and a person whose head is 30 ahead; one preset under test.
struct PresetRig {
    // Members initialise in declaration order and the ones below create their objects in this
    // world, so it has to stay first.
    test_support::InstalledWorld world;
    engine::Camera& playerCamera = world.CreateObject("PlayerCamera").AddComponent<engine::Camera>();
    engine::GameObject& cameraObject = world.CreateObject("ActionCamera");
    engine::Camera& ownCamera = cameraObject.AddComponent<engine::Camera>();
    game::AS_ActionCamera& camera = cameraObject.AddComponent<game::AS_ActionCamera>();
    engine::GameObject& holder = world.CreateObject("Player");
    game::TimeManager& time = holder.AddComponent<game::TimeManager>();
    game::bulletDetector& detector = holder.AddComponent<game::bulletDetector>();
    game::AS_Bullet& bullet = targets::MakeBullet(world, {0, kAimHeight, 0});
    targets::Person person = targets::MakePerson(world, "Target", 0, 30);
    // The lookup goes by the base type and finds the head's Hit_Head. The result is dereferenced
    // at once, so the person must be built with that zone on its head.
    game::AS_BulletHiter& head = *person.head->GetComponent<game::AS_BulletHiter>();
    game::AS_ActionPreset* preset = nullptr;
    // The near side of the head: its centre is at z = 30 and its radius is 0.15, so a shot along
    // +Z meets it at 29.85.
    const engine::Vec3 point{0, kAimHeight, 29.85f};

    // A constructor template cannot be given its type argument explicitly, so the tag parameter
    // carries the preset type for deduction.
    template <class P>
    explicit PresetRig(std::in_place_type_t<P>) {
        // Set for each rig because the flag is static and the pause test leaves it false; requests
        // for slow motion are ignored while it is false.
        game::GlobalScripts::GameStarted = true;
        // Starts switched off, so finding it enabled later proves that a reaction turned it on.
        ownCamera.SetEnabled(false);
        camera.HaveAnotherTimeSytem = true;
        detector.time = &time;
        time.SetEnabled(false);
        // The preset is created and listed before the frame below, so the camera and the preset
        // both go through their first frame already connected.
        preset = &world.CreateObject("Preset").AddComponent<P>();
        camera.ActionPresets.emplace_back(preset);
        world.Tick(kFrame);
    }
    void RunReal(double seconds) {
        // Steps whole frames until the requested time is covered. The small tolerance absorbs
        // rounding in the running sum: 0.4 s is 24 frames, and a sum that ends a hair under 0.4
        // would otherwise add a 25th.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.Tick(kFrame);
    }
    float scale() const { return world.time().timeScale(); }
};

using RigMaker = std::function<std::unique_ptr<PresetRig>()>;
// Hides the preset type behind one callable type so that different presets fit in one table or
// list. The rig is built when the callable runs, not when the table is filled, so each case gets a
// fresh world.
template <class P>
RigMaker Make() {
    return [] { return std::make_unique<PresetRig>(std::in_place_type<P>); };
}

TEST(Presets, TheHitReactionsFrameTheImpactEachInItsOwnWay) {
    struct Case {
        const char* preset;
        RigMaker make;
        bool active;       // the action camera is on
        float window;      // real seconds the activation lasts
        float scaleNow;    // the time scale right after the hit
        bool follow;
        bool looksAtPoint;
    };
    // Each hit here comes without an earlier detection, which matters for presets that treat the
    // two situations differently. In the rows where the camera stays off, the window of 2 is a
    // filler that the loop does not compare.
    const Case cases[] = {
        {"BulletFollower", Make<game::BulletFollower>(), true, 2, 0.5f, true, true},
        {"AP_BulletFollowPreset", Make<game::AP_BulletFollowPreset>(), true, 0.1f, 0.15f, true, true},
        {"AP_BulletFollowPreset1", Make<game::AP_BulletFollowPreset1>(), true, 2, 0.1f, true, true},
        {"AP_FastHit", Make<game::AP_FastHit>(), false, 2, 1, false, false},
        {"AP_HitSlowPreset", Make<game::AP_HitSlowPreset>(), true, 3, 0.02f, true, true},
        {"AP_SlowHitPreset", Make<game::AP_SlowHitPreset>(), true, 2, 0.1f, false, true},
        {"AP_Slowmotion", Make<game::AP_Slowmotion>(), false, 2, 1, false, false},
    };
    for (const Case& c : cases) {
        auto rig = c.make();
        rig->preset->TargetHited(rig->bullet, rig->head, rig->point);
        EXPECT_EQ(rig->camera.InAction, c.active) << c.preset;
        EXPECT_EQ(rig->ownCamera.enabled(), c.active) << c.preset;
        // The two views are exclusive: the player's camera must be off exactly when the action
        // camera is on.
        EXPECT_EQ(rig->playerCamera.enabled(), !c.active) << c.preset;
        if (c.active) {
            EXPECT_FLOAT_EQ(rig->camera.TimeDuration, c.window) << c.preset;
        }
        // No frame has run since the hit, so the slowed scale has to be applied directly and not
        // eased in.
        EXPECT_FLOAT_EQ(rig->scale(), c.scaleNow) << c.preset;
        EXPECT_EQ(rig->camera.Follow, c.follow) << c.preset;
        EXPECT_EQ(rig->camera.lookAtPosition == rig->point, c.looksAtPoint) << c.preset;
        EXPECT_TRUE(rig->camera.HitTarget) << c.preset;  // the base reaction
    }
}

TEST(Presets, WithoutAnActionCameraNoReactionDoesAnything) {
    for (const RigMaker& make : {Make<game::BulletFollower>(), Make<game::AP_BulletFollowPreset>(), Make<game::AP_SlowHitPreset>(),
                                 Make<game::AP_Slowmotion>(), Make<game::AP_FastHit>()}) {
        auto rig = make();
        // Cleared after the rig's first frame, so nothing in that frame can fill it in again
        // before the reactions run. The rig's own camera still exists and serves as the witness
        // that it was left untouched.
        rig->preset->ActionCam = nullptr;
        rig->preset->Shoot(rig->bullet.gameObject());
        rig->preset->FirstDetected(rig->bullet, rig->head, rig->point);
        rig->preset->TargetDetected(rig->bullet, rig->head, rig->point);
        rig->preset->TargetHited(rig->bullet, rig->head, rig->point);
        EXPECT_FALSE(rig->camera.InAction);
        EXPECT_FALSE(rig->camera.Detected);
        EXPECT_FALSE(rig->camera.HitTarget);
        EXPECT_FLOAT_EQ(rig->scale(), 1);
        // The scale alone could still be 1 while a request waits to be eased in; this flag shows
        // that none was made.
        EXPECT_FALSE(rig->camera.timeSetByASK);
    }
}

TEST(Presets, TheBulletFollowerJumpsBehindTheBulletOnTheFirstDetectionAndGlidesOnTheNext) {
    PresetRig rig(std::in_place_type<game::BulletFollower>);
    auto& follower = *rig.preset;
    follower.Shoot(rig.bullet.gameObject());
    EXPECT_EQ(rig.camera.ObjectLookAt.get(), &rig.bullet.gameObject());
    // Moved away from the origin so the expected spot depends on the bullet: from z = 5, one unit
    // to the right and one back gives (1, 1.6, 4).
    rig.bullet.transform().SetPosition({0, kAimHeight, 5});
    follower.FirstDetected(rig.bullet, rig.head, rig.point);
    const engine::Vec3 besideAndBehind{1, kAimHeight, 4};  // right x 1 - forward x 1
    EXPECT_EQ(rig.camera.transform().position(), besideAndBehind) << "the first detection jumps there";
    EXPECT_TRUE(rig.camera.InAction);
    EXPECT_FLOAT_EQ(rig.camera.timeScaleTarget, 0.015f);
    EXPECT_FLOAT_EQ(rig.camera.SlowTimeDuration, 10);
    EXPECT_FLOAT_EQ(rig.camera.LengthMult, 0.2f);
    EXPECT_EQ(rig.camera.CameraOffset, (engine::Vec3{1, 0, 0}));
    EXPECT_TRUE(rig.camera.Detected);

    // The bullet is now at z = 10, so the goal becomes z = 9. With no frame run, the goal has
    // changed while the camera itself still stands at z = 4, which tells a glide from a jump.
    rig.bullet.transform().SetPosition({0, kAimHeight, 10});
    follower.TargetDetected(rig.bullet, rig.head, rig.point);
    EXPECT_EQ(rig.camera.cameraPosition, (engine::Vec3{1, kAimHeight, 9}));
    EXPECT_EQ(rig.camera.transform().position(), besideAndBehind) << "a later detection glides";
    EXPECT_EQ(rig.camera.ObjectLookAt.get(), rig.person.head);

    // After the hit a detection leaves the camera on the impact.
    follower.TargetHited(rig.bullet, rig.head, rig.point);
    // A late detection must not swing the view back to the head: the object to look at stays empty
    // and the fixed impact point stays in force.
    follower.TargetDetected(rig.bullet, rig.head, rig.point);
    EXPECT_EQ(rig.camera.ObjectLookAt.get(), nullptr);
    EXPECT_EQ(rig.camera.lookAtPosition, rig.point);
}

TEST(Presets, AFastHitOnlyEasesTimeForALaunchDetectionAndCutsToTheTargetOnARunningOne) {
    PresetRig rig(std::in_place_type<game::AP_FastHit>);
    rig.preset->FirstDetected(rig.bullet, rig.head, rig.point);
    EXPECT_FALSE(rig.camera.InAction);
    EXPECT_FLOAT_EQ(rig.camera.timeScaleTarget, 0.5f);
    // One frame covers half of the remaining gap: from 1 towards 0.5 the scale reaches 0.75.
    rig.world.Tick(kFrame);
    EXPECT_NEAR(rig.scale(), 0.75f, 1e-5) << "halfway to 0.5";
    // Together with the frame above about 0.42 real seconds have passed, beyond the 0.3 the
    // request lasts, so the target is back at 1.
    rig.RunReal(0.4);
    EXPECT_FLOAT_EQ(rig.camera.timeScaleTarget, 1) << "the request held 0.3 real seconds";

    rig.preset->TargetDetected(rig.bullet, rig.head, rig.point);
    EXPECT_TRUE(rig.camera.InAction);
    EXPECT_FLOAT_EQ(rig.camera.TimeDuration, 2);
    EXPECT_EQ(rig.camera.ObjectLookAt.get(), rig.person.head);
    // Just past the 2 second window, counted in real time so that slow motion does not stretch it.
    rig.RunReal(2.1);
    EXPECT_FALSE(rig.camera.InAction);
}

TEST(Presets, ASlowHitAfterADetectionKeepsItsFramingAndLeavesTime) {
    PresetRig rig(std::in_place_type<game::AP_SlowHitPreset>);
    rig.preset->TargetDetected(rig.bullet, rig.head, rig.point);
    EXPECT_FLOAT_EQ(rig.scale(), 0.02f);
    // Repeats the preset's placement: from the impact point, the camera's Length along the head's
    // right side.
    const engine::Vec3 framed = rig.point + rig.person.head->transform().right() * rig.camera.Length;
    EXPECT_EQ(rig.camera.transform().position(), framed);
    // A value the preset does not use itself. A hit without a detection would set 0.1, so a scale
    // still at 0.3 proves that this hit left time alone.
    rig.world.time().SetTimeScale(0.3f);
    rig.preset->TargetHited(rig.bullet, rig.head, rig.point);
    EXPECT_FLOAT_EQ(rig.scale(), 0.3f);
    // The window is 3 after a detection, against 2 for a hit that comes without one.
    EXPECT_FLOAT_EQ(rig.camera.TimeDuration, 3);
    EXPECT_TRUE(rig.camera.InAction);
    EXPECT_EQ(rig.camera.transform().position(), framed);
}

TEST(Presets, SlowMotionOnlyNeverShowsTheCameraAndAHitClearsItAtOnce) {
    PresetRig rig(std::in_place_type<game::AP_Slowmotion>);
    rig.preset->Shoot(rig.bullet.gameObject());
    rig.preset->FirstDetected(rig.bullet, rig.head, rig.point);
    EXPECT_FALSE(rig.camera.InAction);
    EXPECT_FLOAT_EQ(rig.camera.timeScaleTarget, 0.1f);
    EXPECT_TRUE(rig.camera.Follow);
    // The detection turned following on without showing the camera; the hit has to undo that
    // framing in the same call, since no frame runs before the checks.
    rig.preset->TargetHited(rig.bullet, rig.head, rig.point);
    EXPECT_FALSE(rig.camera.Follow);
    EXPECT_FLOAT_EQ(rig.camera.LengthMult, 1);
    EXPECT_FALSE(rig.ownCamera.enabled());
}

TEST(Presets, RequestsOutsidePlayLeaveThePauseAlone) {
    PresetRig rig(std::in_place_type<game::BulletFollower>);
    game::GlobalScripts::GameStarted = false;  // paused
    rig.world.time().SetTimeScale(0.001f);
    rig.preset->FirstDetected(rig.bullet, rig.head, rig.point);
    rig.preset->TargetHited(rig.bullet, rig.head, rig.point);
    // Sixty frames give a pending request time to ease the scale away from the pause value, so an
    // unchanged scale means none was accepted.
    rig.RunReal(1);
    EXPECT_FLOAT_EQ(rig.scale(), 0.001f);
    EXPECT_FALSE(rig.camera.timeSetByASK);
}

TEST(Presets, TheFollowPresetArmsTheBulletCameraOnEveryDetection) {
    PresetRig rig(std::in_place_type<game::follow>);
    game::follow::followChk = false;
    rig.preset->FirstDetected(rig.bullet, rig.head, rig.point);
    EXPECT_TRUE(game::follow::followChk);
    // Cleared again so that the second detection has to set the flag by itself.
    game::follow::followChk = false;
    rig.preset->TargetDetected(rig.bullet, rig.head, rig.point);
    EXPECT_TRUE(game::follow::followChk);
    rig.preset->TargetHited(rig.bullet, rig.head, rig.point);
    EXPECT_FALSE(rig.camera.InAction);  // it moves no camera
    EXPECT_TRUE(rig.camera.Detected);
}

} // namespace
