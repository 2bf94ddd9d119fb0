// Rigid bodies in PhysicsWorld: gravity, forces, drag, frozen rotation, kinematic switching.

#include <cmath>
#include <gtest/gtest.h>

#include "BodyBuilders.h"

namespace engine {
namespace {

// Fifty of these steps make one second, which is why many expectations below equal a per-second
// rate.
constexpr float kStep = 0.02f;

// Adds a dynamic sphere of radius 0.5. The returned reference is to the body held by the world, so
// tests can read its state after each step.
PhysicsBody& AddBall(PhysicsWorld& world, const Vec3& position, BodyMotion motion = {}) {
    BodyDesc desc = test::Desc(BodyType::Dynamic, position, test::Part(shapes::Sphere(0.5f)));
    desc.motion = motion;
    return world.AddBody(std::move(desc));
}

void Steps(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) world.Step(kStep);
}

TEST(RigidBody, FallsTheExpectedDistanceIn50Steps) {
    PhysicsWorld world;
    EXPECT_EQ(world.gravity(), Vec3(0, -9.81f, 0));
    PhysicsBody& body = AddBall(world, {0, 100, 0});
    Steps(world, 50);
    // Bullet integrates velocity first, then position: after n steps the drop is g dt^2 n(n+1)/2,
    // a little more than g t^2 / 2 = 4.905 m.
    const float expected = 9.81f * kStep * kStep * 50 * 51 / 2;
    EXPECT_NEAR(100 - body.pose().position.y, expected, 1e-3f);
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
}

TEST(RigidBody, WithoutGravityItStaysPut) {
    PhysicsWorld world;
    BodyMotion motion;
    motion.useGravity = false;
    PhysicsBody& body = AddBall(world, {0, 100, 0}, motion);
    Steps(world, 50);
    EXPECT_NEAR(body.pose().position.y, 100, 1e-6f);
}

TEST(RigidBody, ChangedGravityReachesExistingBodies) {
    PhysicsWorld world;
    PhysicsBody& body = AddBall(world, {0, 100, 0});
    // Set after the ball was added, so a gravity taken over just once when a body is added would
    // leave the speed at -9.81 instead of -20.
    world.SetGravity({0, -20, 0});
    Steps(world, 50);
    EXPECT_NEAR(body.velocity().y, -20, 1e-3f);
}

// A shot pushes what it hits along the ray with a continuous force: the force acts over the
// next step only.
TEST(RigidBody, AForcePushesTheStruckBodyAlongTheRay) {
    PhysicsWorld world;
    BodyMotion motion;
    motion.useGravity = false;
    // Not 1, so that leaving out the division by mass would be noticed.
    motion.mass = 2;
    PhysicsBody& body = AddBall(world, {3, 0, 10}, motion);
    world.Step(kStep);

    const Vec3 direction = math::Normalized({3, 0, 10});
    const auto hit = world.Raycast(test::RayAlong({0, 0, 0}, direction, 100));
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->body, &body);
    hit->body->AddForce(direction * 3000.0f);
    world.Step(kStep);
    // 3000 / 2 * 0.02 gives a speed of 30.
    const Vec3 expected = direction * (3000.0f / 2 * kStep);  // F / m * dt
    EXPECT_NEAR(glm::distance(body.velocity(), expected), 0, 1e-3f);
    // With no gravity or contact the speed must now hold. If the force were kept, these ten steps
    // would raise it from 30 to 330.
    Steps(world, 10);
    EXPECT_NEAR(glm::distance(body.velocity(), expected), 0, 1e-3f);
}

TEST(RigidBody, DragDecaysSpeedExponentially) {
    PhysicsWorld world;
    BodyMotion motion;
    motion.useGravity = false;
    motion.linearDrag = 1;
    PhysicsBody& body = AddBall(world, {0, 0, 0}, motion);
    body.SetVelocity({10, 0, 0});
    Steps(world, 50);
    // One second at drag 1 leaves 10 / e = 3.679. Multiplying by 1 - 0.02 in each step would give
    // 3.642 instead, which the tolerance rejects.
    EXPECT_NEAR(body.velocity().x, 10 * std::exp(-1.0f), 1e-3f);
}

TEST(RigidBody, TorqueTurnsItUnlessRotationIsFrozen) {
    // The unfrozen run is the control: it shows that this torque does turn the ball, so the zero
    // in the frozen run means something.
    for (bool frozen : {false, true}) {
        PhysicsWorld world;
        BodyMotion motion;
        motion.useGravity = false;
        motion.freezeRotation = frozen;
        PhysicsBody& body = AddBall(world, {0, 0, 0}, motion);
        body.AddTorque({0, 5, 0});
        world.Step(kStep);
        if (frozen)
            EXPECT_EQ(body.angularVelocity(), Vec3(0));
        else
            EXPECT_GT(body.angularVelocity().y, 0.1f);
    }
}

TEST(RigidBody, LandsAndRestsOnTheGround) {
    PhysicsWorld world;
    // The slab's top is at y = 0, so a box of half extent 0.5 rests with its centre at 0.5.
    // Falling 4.5 m takes just under a second, and the 200 steps cover four, leaving time to
    // settle.
    test::AddStaticBox(world, {0, -1, 0}, {50, 1, 50});
    PhysicsBody& box = test::AddBox(world, BodyType::Dynamic, {0, 5, 0}, {0.5f, 0.5f, 0.5f});
    Steps(world, 200);
    EXPECT_NEAR(box.pose().position.y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(box.velocity()), 0, 1e-2f);
}

TEST(RigidBody, AKinematicBodyFallsOnceMadeDynamic) {
    PhysicsWorld world;
    PhysicsBody& body = test::AddBox(world, BodyType::Kinematic, {0, 10, 0}, {1, 0.2f, 3});
    Steps(world, 20);
    EXPECT_FLOAT_EQ(body.pose().position.y, 10);
    // The switch happens on a body already in the world. It must start responding to gravity, and
    // the list of dynamic bodies has to follow the type in both directions.
    world.SetType(body, BodyType::Dynamic);
    Steps(world, 30);
    EXPECT_LT(body.pose().position.y, 9);  // 1.8 m in 30 steps
    EXPECT_EQ(world.dynamicBodies().size(), 1u);
    world.SetType(body, BodyType::Kinematic);
    EXPECT_TRUE(world.dynamicBodies().empty());
}

TEST(RigidBody, AMovingKinematicBodyPushesDynamicOnes) {
    PhysicsWorld world;
    BodyMotion motion;
    motion.useGravity = false;
    PhysicsBody& ball = AddBall(world, {0, 0, 0}, motion);
    PhysicsBody& pusher = test::AddBox(world, BodyType::Kinematic, {-2, 0, 0}, {0.5f, 0.5f, 0.5f});
    for (int i = 1; i <= 50; ++i) {
        // The pose is set before each step and computed from i, so rounding doesn't build up.
        // Moving 0.05 per step, the pusher's front goes from -1.5 to 1.0 and meets the ball's rear
        // at -0.5 after about 20 steps.
        world.SetPose(pusher, Pose{{-2 + 0.05f * static_cast<float>(i), 0, 0}});
        world.Step(kStep);
    }
    EXPECT_GT(ball.pose().position.x, 0.4f);
    // Contact with the ball must not hold the pusher back: it ends exactly where it was put, at -2
    // + 50 * 0.05 = 0.5.
    EXPECT_NEAR(pusher.pose().position.x, 0.5f, 1e-4f);
}

TEST(RigidBody, SetPoseOfAStaticBodyMovesItsCollider) {
    PhysicsWorld world;
    PhysicsBody& wall = test::AddStaticBox(world, {0, 0, 10}, {1, 1, 1});
    Steps(world, 3);  // long enough to rest in the tree of resting objects
    // No Step follows, so both casts depend on the move reaching the collider's place in the tree
    // immediately: gone at x = 0, present at x = 20.
    world.SetPose(wall, Pose{{20, 0, 10}});
    EXPECT_FALSE(world.Raycast(test::RayAlong({0, 0, 0}, {0, 0, 1})));
    EXPECT_TRUE(world.Raycast(test::RayAlong({20, 0, 0}, {0, 0, 1})));
}

// A description without parts is still accepted and integrated: at speed 100 one step carries the
// body from z = 5 to z = 7. The ray passes through that region on all layers, so the miss comes
// from the lack of a shape.
TEST(RigidBody, ABodyWithoutShapesMovesButIsNeverHit) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.type = BodyType::Dynamic;
    desc.pose.position = {0, 0, 5};
    PhysicsBody& body = world.AddBody(std::move(desc));
    body.SetVelocity({0, 0, 100});
    world.Step(kStep);
    EXPECT_NEAR(body.pose().position.z, 7, 1e-3f);
    EXPECT_FALSE(world.Raycast(test::RayAlong({0, 0, 0}, {0, 0, 1}, 100, kAllLayers)));
}

} // namespace
} // namespace engine
