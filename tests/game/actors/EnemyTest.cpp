// The wandering enemy: decisions in game seconds around its start, turning without moving when
// idle, falling under its own gravity, a new point once it stands on its old one, and on a
// level's nav mesh a walk that keeps to it, in the pose its controller is asked for.

#include <gtest/gtest.h>

#include "../services/TestGame.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "game/actors/Enemy.h"

namespace {

/// Flat ground and a walker far from the world's origin.
engine::GameObject* BuildWalker(game::test::TestGame& game) {
    game.Build(R"([{"name": "Ground", "position": [500, -0.5, 0], "components": [{"type": "BoxCollider", "size": [1000, 1, 1000]}]},
          {"name": "Walker", "position": [800, 0.02, 0], "components": [
            {"type": "CharacterController", "center": [0, 1, 0]},
            {"type": "Animation", "clips": [{"name": "Run", "length": 1}, {"name": "Idle", "length": 1}]},
            {"type": "Enemy"}]}])");
    return game.world.Find("Walker");
}

class EnemyTest : public ::testing::Test {
protected:
    EnemyTest() : walker(BuildWalker(game)), enemy(walker->GetComponent<game::Enemy>()) {}
    game::test::TestGame game;
    engine::GameObject* walker = nullptr;
    game::Enemy* enemy = nullptr;
};

TEST_F(EnemyTest, ItDecidesByGameSecondsAroundWhereItStarted) {
    game.Frames(1);  // the first frame decides: timethink starts at 0
    ASSERT_GT(enemy->timethink, 0);
    const engine::Vec3 home = enemy->home();
    EXPECT_EQ(home, engine::Vec3(800, 0.02f, 0));
    for (int decision = 0; decision < 20; ++decision) {
        // Each decision lasts its seconds of game time, at any frame rate.
        const double fps = decision % 2 ? 30 : 120;
        const float lasts = enemy->timethink;
        EXPECT_GE(lasts, game::Enemy::kThinkMin - 0.1f);
        EXPECT_LE(lasts, game::Enemy::kThinkMax);
        const engine::Vec3 target = enemy->targetPosition;
        EXPECT_LE(std::abs(target.x - home.x), 200);  // round its start, not the world's origin
        EXPECT_LE(std::abs(target.z - home.z), 200);
        int frames = 0;
        auto same = [&] { return enemy->targetPosition.x == target.x && enemy->targetPosition.z == target.z; };
        while (same() && frames < 2000) {
            game.Frames(1, 1 / fps);
            ++frames;
        }
        EXPECT_NEAR(frames / fps, lasts, 2.5 / fps) << "decision " << decision;
    }
}

TEST_F(EnemyTest, IdleItTurnsToItsPointButStaysAndRunningItMovesThere) {
    struct Case {
        int state;
        bool moves;
        const char* clip;
    };
    for (const Case c : {Case{1, false, "Idle"}, Case{0, true, "Run"}}) {
        SCOPED_TRACE(c.clip);
        game.Frames(1);
        // A decision of our own: a point 50 m ahead to the right, 5 s long, in the wanted state.
        enemy->targetPosition = walker->transform().position() + engine::Vec3(50, 0, 0);
        enemy->timethink = 5;
        while (enemy->state() != c.state) {
            enemy->timethink = 0;
            game.Frames(1);
            enemy->targetPosition = walker->transform().position() + engine::Vec3(50, 0, 0);
            enemy->timethink = 5;
        }
        const engine::Vec3 before = walker->transform().position();
        game.Frames(60);
        const engine::Vec3 after = walker->transform().position();
        const float moved = engine::math::Distance({before.x, 0, before.z}, {after.x, 0, after.z});
        if (c.moves)
            EXPECT_NEAR(moved, 2.6f, 0.4f);  // 3 units/s, after the first blend towards its heading
        else
            EXPECT_LT(moved, 1e-3f);
        EXPECT_LT(engine::math::Angle(walker->transform().forward(), engine::math::kRight), 5);
        EXPECT_TRUE(walker->GetComponent<engine::Animation>()->IsPlaying(c.clip));
    }
}

TEST_F(EnemyTest, InTheAirItFallsUnderItsGravityAndOnItsPointItPicksANewOne) {
    walker->transform().SetPosition({800, 300, 0});  // its fall is scaled by its Speed too: high up
    enemy->GravityMult = 2;
    game.Frames(1);
    const float first = enemy->fallvelocity();
    game.Frames(30);
    // 90 x 2 units/s² for half a second more.
    EXPECT_NEAR(enemy->fallvelocity() - first, -2 * 90 * 0.5f, 2.0f);
    EXPECT_LT(walker->transform().position().y, 300);

    // Standing on its target: a new one, never a turn towards nothing.
    for (int frame = 0; frame < 600 && !walker->GetComponent<engine::CharacterController>()->isGrounded(); ++frame) game.Frames(1);
    enemy->targetPosition = walker->transform().position();
    enemy->timethink = 3;
    game.Frames(1);
    EXPECT_NE(enemy->targetPosition, walker->transform().position());
    const engine::Quat r = walker->transform().rotation();
    EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z) || std::isnan(r.w));
}

TEST_F(EnemyTest, ItsWalkIsItsOwnWhateverElseTheGameDrawsAtRandom) {
    // The same walker in a second game whose other parts draw from the game's random source every
    // frame walks exactly the same way, and leaves that source as it found it.
    game::test::TestGame busy;
    const engine::GameObject* twin = BuildWalker(busy);
    engine::Random untouched = game.world.random();
    for (int frame = 0; frame < 600; ++frame) {
        game.Frames(1);
        busy.world.random().NextUInt();
        busy.Frames(1);
        ASSERT_EQ(walker->transform().position(), twin->transform().position()) << "frame " << frame;
    }
    EXPECT_EQ(game.world.random().NextUInt(), untouched.NextUInt());
}

TEST(EnemyOnANavMesh, AGuardOnARoofKeepsToTheRoofAndWalksInThePoseItIsGiven) {
    // An 8 m roof 6 m up, and a guard whose wander points reach far beyond it. Its controller
    // goes back from Walk to Idle whenever its "Walk" bool is off, as the people's does.
    game::test::TestGame game;
    game.Build(R"([{"name": "Level", "components": [{"type": "NavMeshSurface", "settings": {"cellSize": 0.2}}], "children": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
        {"name": "House", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "size": [8, 6, 8]}]}]},
      {"name": "Guard", "position": [0, 6.02, 0], "components": [
        {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
        {"type": "Animator", "clips": [{"name": "Idle", "length": 1}, {"name": "Walk", "length": 1}], "controller": {
          "parameters": [{"name": "Walk", "type": "bool"}],
          "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
          "transitions": [{"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "false"}], "duration": 0.3}]}},
        {"type": "Enemy", "wanderRange": 20, "Speed": 1.5, "RunPose": "Walk"}]}])");
    engine::GameObject& guard = game.Object("Guard");
    const auto& enemy = *guard.GetComponent<game::Enemy>();
    const auto& animator = *guard.GetComponent<engine::Animator>();
    float walked = 0;
    int framesInState = 0, lastState = -1, walkingFrames = 0;
    engine::Vec3 last = guard.transform().position();
    for (int frame = 0; frame < 90 * 30; ++frame) {
        game.Frames(1, 1.0 / 30);
        const engine::Vec3 p = guard.transform().position();
        ASSERT_GT(p.y, 5.5f) << "fell off the roof at frame " << frame;
        ASSERT_LT(std::max(std::abs(p.x), std::abs(p.z)), 4.0f) << "frame " << frame;
        walked += engine::math::Distance({p.x, 0, p.z}, {last.x, 0, last.z});
        last = p;
        framesInState = enemy.state() == lastState ? framesInState + 1 : 0;
        lastState = enemy.state();
        if (framesInState > 15) {  // half a second after a decision, its pose is the state's
            ASSERT_EQ(animator.currentState(), enemy.state() == 0 ? "Walk" : "Idle") << "frame " << frame;
            walkingFrames += enemy.state() == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(walkingFrames, 300);
    EXPECT_GT(walked, 20) << "it walks about the roof, not only on the spot";
}

} // namespace
