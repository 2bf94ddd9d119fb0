/*
 * Checks the rotation, angle and transform maths against results that can be worked out by hand.
 * The axis tests fix the signs the others rely on: forward is +Z, up is +Y, and positive yaw turns
 * forward towards +X. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Compares by the distance between the points, so the tolerance bounds the whole error rather than
// each component.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                                      << ", " << b.y << ", " << b.z << ")";
}
} // namespace

TEST(Axes, PositiveYawTurnsForwardToTheRightAndPositivePitchLooksDown) {
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0});
    ExpectNear(math::Euler(90, 0, 0) * math::kForward, {0, -1, 0});
    ExpectNear(math::Euler(0, 0, 90) * math::kUp, {-1, 0, 0});
    // Roll first, then pitch, then yaw.
    ExpectNear(math::Euler(30, 45, 60) * math::kForward,
               math::AngleAxis(45, math::kUp) * (math::AngleAxis(30, math::kRight) * (math::AngleAxis(60, math::kForward) * math::kForward)));
}

TEST(Euler, AnglesRoundTripThroughRotations) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 5}, {80, 270, 0}, {0, 179, 0}, {45, 0, 300}};
    for (const Vec3& e : cases) {
        Quat q = math::Euler(e);
        Vec3 back = math::EulerAngles(q);
        // Compares rotations, not the angles themselves, because different angle triples can
        // describe the same rotation.
        EXPECT_LT(math::Angle(math::Euler(back), q), 1e-2f) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    EXPECT_NEAR(math::EulerAngles(math::Euler(-10, 0, 0)).x, 350.0f, 1e-3);
}

TEST(LookRotation, PointsForwardAndKeepsUpright) {
    Quat q = math::LookRotation({1, 0, 1});
    ExpectNear(q * math::kForward, glm::normalize(Vec3(1, 0, 1)));
    EXPECT_NEAR((q * math::kRight).y, 0.0f, 1e-5) << "no roll";
    // Straight up is parallel to the usual up direction, which leaves the roll undefined unless
    // handled apart.
    ExpectNear(math::LookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});  // straight up still works
    // A zero direction gives the identity rotation, written with w first.
    EXPECT_EQ(math::LookRotation({0, 0, 0}), Quat(1, 0, 0, 0));
}

TEST(Angles, ShortestWayInterpolationAndWrapping) {
    struct Case {
        float a, b, t, expected;
    };
    // From 350 to 10 the short way is +20, so halfway is 360, not wrapped to 0. From -170 to 170
    // it is -20, giving -180. A t of 2 is clamped to 1.
    const Case cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 2.0f, 90}, {-170, 170, 0.5f, -180}};
    for (const Case& c : cases) EXPECT_NEAR(math::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4) << c.a << "->" << c.b;
    EXPECT_NEAR(math::DeltaAngle(350, 10), 20, 1e-4);
    // 540 is the same as 180, which comes out as -180: the range includes its lower end, not its
    // upper.
    EXPECT_NEAR(math::WrapAngle(540), -180, 1e-4);
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, 1.5f), 10) << "linear interpolation is clamped";
}

TEST(Interpolation, SlerpAndNlerpTakeTheShortArc) {
    Quat a = math::Euler(0, 10, 0), b = math::Euler(0, 350, 0);
    EXPECT_NEAR(math::EulerAngles(math::Slerp(a, b, 0.5f)).y, 0.0f, 1e-3);
    // b and -b are the same rotation, so the sign must not matter. Blending the long way round
    // would end near yaw 180.
    EXPECT_NEAR(math::Angle(math::Nlerp(a, -b, 0.5f), math::Euler(0, 0, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(math::Angle(a, b), 20.0f, 1e-3);
}

TEST(Transform, WorldPointsThroughAScaledRotatedParent) {
    World world;
    GameObject& parent = world.CreateObject("P");
    parent.transform().SetLocalPosition({1, 2, 3});
    parent.transform().SetLocalRotation(math::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("C", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // The local (0,0,1) is scaled to (0,0,2), turned to (2,0,0) and moved by (1,2,3), giving
    // (3,2,3).
    ExpectNear(child.transform().position(), {3, 2, 3});
    ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {0, 0, 1});
    const auto before = child.transform().poseVersion();
    parent.transform().Translate({0, 1, 0});
    EXPECT_NE(child.transform().poseVersion(), before) << "a parent's move reaches the child's version";
    ExpectNear(child.transform().position(), {3, 3, 3});
    // The target lies straight along +Z from (3,3,3). The child must face it in world space
    // although its parent is yawed by 90 degrees.
    child.transform().LookAt({3, 3, 10});
    ExpectNear(child.transform().forward(), {0, 0, 1});
}
