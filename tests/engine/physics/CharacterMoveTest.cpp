// The character capsule's moves: landing, sliding along walls, stepping over ledges.

#include <gtest/gtest.h>

#include "BodyBuilders.h"

namespace engine {
namespace {

constexpr float kRadius = 0.5f;
constexpr float kHeight = 2;

class CharacterMoveTest : public ::testing::Test {
protected:
    CharacterMoveTest() { test::AddStaticBox(world, {0, -1, 0}, {50, 1, 50}); }

    /// A capsule standing on the ground at (x, z).
    PhysicsBody& Standing(float x, float z) {
        return test::AddCharacter(world, {x, kHeight / 2 + settings.skinWidth, z}, kRadius, kHeight);
    }
    Vec3 Centre(const PhysicsBody& body) const { return body.pose().position; }

    PhysicsWorld world;
    CharacterSettings settings;
};

TEST_F(CharacterMoveTest, FallsLandsAndReportsGrounded) {
    PhysicsBody& body = test::AddCharacter(world, {0, 5, 0}, kRadius, kHeight);
    CharacterMove move;
    int frames = 0;
    for (; frames < 100 && !move.grounded; ++frames) move = world.MoveCharacter(body, {0, -0.25f, 0}, settings);
    ASSERT_TRUE(move.grounded);
    EXPECT_LT(frames, 20);
    EXPECT_NEAR(Centre(body).y, kHeight / 2 + settings.skinWidth, 2e-3f);
    EXPECT_GT(move.moved.y, -0.25f);  // the last move was cut short by the ground

    // Walking with gravity keeps it on the ground.
    move = world.MoveCharacter(body, {0.1f, -0.25f, 0}, settings);
    EXPECT_TRUE(move.grounded);
    EXPECT_NEAR(move.moved.x, 0.1f, 1e-4f);
    EXPECT_NEAR(Centre(body).y, kHeight / 2 + settings.skinWidth, 2e-3f);

    // In the air it is not grounded.
    PhysicsBody& high = test::AddCharacter(world, {5, 20, 0}, kRadius, kHeight);
    EXPECT_FALSE(world.MoveCharacter(high, {0, -0.25f, 0}, settings).grounded);
}

TEST_F(CharacterMoveTest, SlidesAlongAWall) {
    test::AddStaticBox(world, {3, 1, 0}, {1, 1, 10});  // wall face at x = 2
    PhysicsBody& body = Standing(0, 0);
    CharacterMove move;
    for (int i = 0; i < 20; ++i) move = world.MoveCharacter(body, {0.2f, 0, 0.2f}, settings);
    EXPECT_TRUE(move.sides);
    EXPECT_NEAR(Centre(body).x, 2 - kRadius - settings.skinWidth, 0.01f);
    EXPECT_NEAR(Centre(body).z, 4, 0.01f);  // the along-wall part of every move was kept
}

TEST_F(CharacterMoveTest, StepsOntoALowLedgeButNotATallOne) {
    test::AddStaticBox(world, {2, 0.1f, -5}, {1, 0.1f, 1});   // 0.2 m high ledge, face at x = 1
    test::AddStaticBox(world, {2, 0.3f, 5}, {1, 0.3f, 1});    // 0.6 m high block
    PhysicsBody& low = Standing(0, -5);
    PhysicsBody& tall = Standing(0, 5);
    for (int i = 0; i < 20; ++i) {
        world.MoveCharacter(low, {0.1f, -0.05f, 0}, settings);
        world.MoveCharacter(tall, {0.1f, -0.05f, 0}, settings);
    }
    EXPECT_NEAR(Centre(low).x, 2, 0.01f);
    EXPECT_NEAR(Centre(low).y, 0.2f + kHeight / 2 + settings.skinWidth, 0.01f);
    EXPECT_NEAR(Centre(tall).x, 1 - kRadius - settings.skinWidth, 0.01f);
    EXPECT_NEAR(Centre(tall).y, kHeight / 2 + settings.skinWidth, 0.01f);
}

TEST_F(CharacterMoveTest, TriggersDoNotBlock) {
    test::AddBox(world, BodyType::Static, {2, 1, 0}, {0.5f, 1, 5}, 0, true);
    PhysicsBody& body = Standing(0, 0);
    for (int i = 0; i < 10; ++i) world.MoveCharacter(body, {0.4f, 0, 0}, settings);
    EXPECT_NEAR(Centre(body).x, 4, 1e-3f);
}

TEST_F(CharacterMoveTest, ACeilingStopsAJump) {
    test::AddStaticBox(world, {0, 3.5f, 0}, {5, 0.5f, 5});  // ceiling underside at y = 3
    PhysicsBody& body = Standing(0, 0);
    const CharacterMove move = world.MoveCharacter(body, {0, 2, 0}, settings);
    EXPECT_TRUE(move.above);
    EXPECT_NEAR(Centre(body).y, 3 - kHeight / 2 - settings.skinWidth, 0.01f);
}

TEST_F(CharacterMoveTest, StartingInsideABoxPushesItOut) {
    test::AddStaticBox(world, {0.8f, 1, 0}, {0.5f, 1, 0.5f});  // overlaps the capsule by 0.2 m in x
    PhysicsBody& body = Standing(0, 0);
    world.MoveCharacter(body, {0, 0, 0}, settings);
    EXPECT_LE(Centre(body).x, 0.3f - kRadius + 1e-3f);
}

} // namespace
} // namespace engine
