// The wandering enemy: decisions in game seconds around its start, turning without moving when
// idle, falling under its own gravity, and a new point once it stands on its old one.

#include <gtest/gtest.h>

#include "../services/TestGame.h"
#include "engine/anim/Animation.h"
#include "game/actors/Enemy.h"

namespace {

class EnemyTest : public ::testing::Test {
protected:
    EnemyTest() {
        game.Build(R"([{"name": "Ground", "position": [500, -0.5, 0], "components": [{"type": "BoxCollider", "size": [1000, 1, 1000]}]},
          {"name": "Walker", "position": [800, 0.02, 0], "components": [
            {"type": "CharacterController", "center": [0, 1, 0]},
            {"type": "Animation", "clips": [{"name": "Run", "length": 1}, {"name": "Idle", "length": 1}]},
            {"type": "Enemy"}]}])");
        walker = game.world.Find("Walker");
        enemy = walker->GetComponent<game::Enemy>();
    }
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

} // namespace
