/*
 * Checks the camera helpers around the rifle: a zoom gauge, a chase camera, a camera pinned to a
 * target and one that switches itself off. The plain tests build a world of their own, tick frames
 * of 1/60 s and compare transforms, widget values or log lines with hand-computed results. The
 * chase tests start from the shared rifle rig instead, where the gun's current bullet decides what
 * the camera follows if no target is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/weapon/CameraFollowRotate.h"
#include "game/weapon/CurveSlider.h"
#include "game/weapon/SmoothFollow.h"
#include "game/weapon/camoff.h"
#include "tests/game/weapon/RifleRig.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// ---- Zoom gauge ------------------------------------------------------------------------------------

TEST(ZoomGauge, FillsHalfTheCircleAndTurnsTheKnobBy180AtFullValue) {
    test_support::InstalledWorld world;
    auto& gauge = world.CreateObject("Gauge").AddComponent<game::CurveSlider>();
    auto& arc = world.CreateObject("Arc").AddComponent<engine::Image>();
    auto& knob = world.CreateObject("Knob").AddComponent<engine::RectTransform>();
    gauge._Bar = &arc;
    gauge.button = &knob;
    struct Case {
        float value, fill, knobDegrees;
    };
    // The fill is the value over 200 and the knob turns -1.8 degrees per unit, so 50 gives 0.25
    // and -90.
    for (Case c : {Case{0, 0, 0}, Case{50, 0.25f, -90}, Case{100, 0.5f, -180}}) {
        gauge._ScopeValue = c.value;
        world.Tick(kFrame);
        EXPECT_FLOAT_EQ(arc.fillAmount(), c.fill) << c.value;
        // Compared through DeltaAngle because -90 may be read back as 270; the two differ by a
        // full turn and count as equal.
        EXPECT_NEAR(engine::math::DeltaAngle(knob.transform().localEulerAngles().z, c.knobDegrees), 0, 1e-3) << c.value;
    }

    // Given a slider, the gauge shows where it stands between its ends.
    auto& slider = world.CreateObject("ZoomSlider").AddComponent<engine::Slider>();
    slider.SetMaxValue(3);
    slider.SetValue(2);
    gauge.source = &slider;
    world.Tick(kFrame);
    // With a source set, the gauge overwrites _ScopeValue itself: 2 on a range of 0 to 3 is 66.7,
    // and that over 200 fills a third of the circle.
    EXPECT_NEAR(gauge._ScopeValue, 200.0f / 3, 1e-4);
    EXPECT_NEAR(arc.fillAmount(), 1.0f / 3, 1e-6);
}

// ---- Chase of the follow camera -------------------------------------------------------------------

struct ChaseTest : ::testing::Test, rig::RifleRig {
    game::SmoothFollow& Chase() { return *chase; }
};

TEST_F(ChaseTest, EasesTheYawTheShortWayRoundAndKeepsDistanceBehindTheTarget) {
    engine::GameObject& target = world.CreateObject("Target");
    target.transform().SetPositionAndRotation({0, 0, 50}, engine::math::Euler(0, 350, 0));
    // Detached first because the camera rests under the main camera in the rig; the pose set next
    // is then independent of that parent.
    followView->transform().SetParent(nullptr, true);
    followView->transform().SetPositionAndRotation({0, 5, 40}, engine::math::Euler(0, 0, 0));
    Chase().target = &target.transform();
    Chase().SetEnabled(true);
    world.Tick(kFrame);
    // Wrapping makes angles just below 360 negative, so 355 reads as -5 and the target's 350 as
    // -10. One frame of easing has to land strictly between -10 and 0; going the long way round
    // would give a positive yaw.
    const float yaw = engine::math::WrapAngle(followView->transform().eulerAngles().y);
    EXPECT_LT(yaw, 0) << "eased towards 350 through 360, not back through 180";
    EXPECT_GT(yaw, -10);
    const engine::Vec3 offset = target.transform().position() - followView->transform().position();
    // The distance is measured in the ground plane only, so the camera's height does not count
    // towards it. The camera started 10 units behind the target.
    EXPECT_NEAR(std::hypot(offset.x, offset.z), Chase().distance, 1e-3);
}

TEST_F(ChaseTest, WithoutATargetItTakesOnlyTheCurrentBulletsMarkerAndWaitsWhileThereIsNone) {
    // A marker of the same name that is not under a bullet is not the chase's.
    world.CreateObject(game::SmoothFollow::kBehindName).transform().SetPosition({0, 0, 90});
    // Chasing the stray marker at z = 90 would move the camera away from this position.
    const engine::Vec3 rest = followView->transform().localPosition();  // resting under the main camera
    Chase().SetEnabled(true);
    RunFor(0.1);
    EXPECT_FALSE(Chase().target);
    EXPECT_EQ(followView->transform().localPosition(), rest);

    // A bullet without the marker: still nothing to chase, and no harm.
    engine::GameObject& bare = world.CreateObject("BareBullet");
    // No shot is fired here: the chase finds its bullet through this field, so assigning it is
    // enough.
    gun->bullet = &bare;
    RunFor(0.1);
    EXPECT_FALSE(Chase().target);

    engine::GameObject& shot = world.CreateObject("Bullet");
    engine::GameObject& behind = world.CreateObject(game::SmoothFollow::kBehindName, &shot.transform());
    gun->bullet = &shot;
    world.Tick(kFrame);
    // One frame suffices because the chase keeps looking while it has no target; it need not be
    // enabled again.
    EXPECT_EQ(Chase().target.get(), &behind.transform());
}

TEST(FollowCameraRig, AFollowCameraWithoutAChaseIsReportedOnce) {
    test_support::InstalledWorld world;
    std::vector<std::string> lines;
    // The sink collects each line logged, so the exact comparison at the end fails on a repeat as
    // well as on an unrelated message. Thirty frames give a per-frame message the chance to
    // repeat.
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    auto& follow = world.CreateObject("FollowCamera").AddComponent<engine::Camera>();
    auto& rifle = world.CreateObject("Rifle").AddComponent<game::Gun>();
    rifle.followCam = &follow;
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    EXPECT_EQ(lines, std::vector<std::string>{
                         "/FollowCamera: the follow camera has no SmoothFollow: bullet cameras will not chase the bullet"});
}

// ---- Pinned camera ----------------------------------------------------------------------------------

TEST(PinnedCamera, FollowsItsTargetWithAnOffsetInWorldOrTheTargetsOwnFrame) {
    struct Case {
        game::CameraFollowRotate::Space space;
        bool lookAt;
        engine::Vec3 position;
    };
    // The target at (10, 0, 0), turned 90 degrees about y and scaled by 2; offset (0, 1, 3).
    const Case cases[] = {
        {game::CameraFollowRotate::Space::Self, true, {16, 2, 0}},
        {game::CameraFollowRotate::Space::World, false, {10, 1, 3}},
    };
    // In the target's own frame the offset (0, 1, 3) is doubled to (0, 2, 6), the 90-degree turn
    // carries z onto +X to give (6, 2, 0), and adding the target's position makes (16, 2, 0). In
    // world space neither scale nor turn applies, which leaves (10, 1, 3).
    for (const Case& c : cases) {
        test_support::InstalledWorld world;
        engine::GameObject& target = world.CreateObject("Target");
        target.transform().SetPositionAndRotation({10, 0, 0}, engine::math::Euler(0, 90, 0));
        target.transform().SetLocalScale({2, 2, 2});
        engine::GameObject& camera = world.CreateObject("Camera");
        auto& pin = camera.AddComponent<game::CameraFollowRotate>();
        pin.target = &target.transform();
        pin.offsetPosition = {0, 1, 3};
        pin.offsetPositionSpace = c.space;
        pin.lookAt = c.lookAt;
        world.Tick(kFrame);
        EXPECT_NEAR(engine::math::Distance(camera.transform().position(), c.position), 0, 1e-4) << c.lookAt;
        // With lookAt the camera faces from its own position back to the target; without it, it
        // takes the target's facing, +X after the turn.
        const engine::Vec3 facing =
            c.lookAt ? engine::math::Normalized(target.transform().position() - c.position) : target.transform().forward();
        EXPECT_NEAR(engine::math::Angle(camera.transform().forward(), facing), 0, 0.01) << c.lookAt;
    }
}

TEST(PinnedCamera, WithoutATargetItWarnsOnceAndStaysPut) {
    test_support::InstalledWorld world;
    std::vector<std::string> lines;
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    engine::GameObject& camera = world.CreateObject("AnimalCamera");
    // A position away from the origin, so that a camera moved to zero for lack of a target would
    // be noticed.
    camera.transform().SetPosition({1, 2, 3});
    camera.AddComponent<game::CameraFollowRotate>();
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    EXPECT_EQ(lines, std::vector<std::string>{"/AnimalCamera: Missing target ref !"});
    EXPECT_EQ(camera.transform().position(), (engine::Vec3{1, 2, 3}));
}

// ---- Self-removing camera ---------------------------------------------------------------------------

TEST(SelfRemovingCamera, SwitchesItselfOffTwoAndAHalfGameSecondsAfterItStarts) {
    struct Case {
        float scale;
        double realSeconds;
    };
    // The delay counts game time: at scale 0.01 a game second takes 100 real ones, so 2.5 becomes
    // 250.
    for (Case c : {Case{1, 2.5}, Case{0.01f, 250}}) {
        test_support::InstalledWorld world;
        world.time().SetTimeScale(c.scale);
        engine::GameObject& camera = world.CreateObject("OpeningCamera");
        camera.AddComponent<game::camoff>();
        // About 150 frames at scale 1 and 15000 at 0.01. The cast cuts off any fraction and frame
        // times add up with rounding, so the checks sit two frames before and two after this
        // count.
        const auto frames = static_cast<int>(c.realSeconds / kFrame);
        for (int i = 0; i < frames - 2; ++i) world.Tick(kFrame);
        EXPECT_TRUE(camera.activeSelf()) << c.scale;
        for (int i = 0; i < 4; ++i) world.Tick(kFrame);
        EXPECT_FALSE(camera.activeSelf()) << c.scale;
    }

    // Going with another object, it also switches off as soon as that one is hidden.
    test_support::InstalledWorld world;
    engine::GameObject& panel = world.CreateObject("Briefing");
    engine::GameObject& camera = world.CreateObject("OpeningCamera");
    camera.AddComponent<game::camoff>().goesWith = &panel;
    world.Tick(kFrame);
    // These two frames show that the camera stays on while the panel is visible. With the one
    // after hiding it, only 0.05 s pass, far short of 2.5 s, so the switch-off at the end is due
    // to the panel.
    world.Tick(kFrame);
    EXPECT_TRUE(camera.activeSelf());
    panel.SetActive(false);
    world.Tick(kFrame);
    EXPECT_FALSE(camera.activeSelf());
}

} // namespace
