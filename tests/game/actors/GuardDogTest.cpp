#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/actors/PrisonDogcontroller.h"
#include "game/damage/DamageCharacter.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

// A yard with a nav mesh, the gameplay screen, the player (100 health) and a guard dog whose
// jaws bite for 10.
struct DogYard {
    void Build(float dogZ, float punchRate = 1, bool agent = true) {
        GlobalScripts::CurrLevelIndex = 0;
        engine::ClipSynthesizer::AddAll(game.world.assets());
        const std::string dogAgent = agent ? R"({"type": "NavMeshAgent", "speed": 6, "acceleration": 30, "angularSpeed": 720},)" : "";
        game.Build((R"([
          {"name": "Screen", "tag": "GameController", "components": [
            {"type": "GamePlay_UI_Handler", "failedPanel": "/Failed", "BloodImage": "/Blood",
             "kills": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}]},
          {"name": "Failed", "active": false},
          {"name": "Blood", "active": false},
          {"name": "Yard", "components": [{"type": "NavMeshSurface", "settings": {"cellSize": 0.2}}], "children": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]}]},
          {"name": "Player", "tag": "Player", "components": [
            {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "DamageCharacter"}]},
          {"name": "Dog", "position": [0, 0, )" + std::to_string(dogZ) + R"(], "rotation": [0, 90, 0], "components": [
            )" + dogAgent + R"(
            {"type": "Animator", "clips": [{"name": "Stand", "length": 1}], "controller": {
              "parameters": [{"name": "speed", "type": "float"}, {"name": "Attack", "type": "trigger"}],
              "states": [{"name": "Stand", "clip": "Stand"}]}},
            {"type": "AudioSource", "clip": "bark", "loop": true},
            {"type": "PrisonDogcontroller", "punchRate": )" + std::to_string(punchRate) + R"(, "enemycol": "/Dog/Jaws",
             "barksound": "bark", "attacksound": "bite"}],
           "children": [
            {"name": "Jaws", "layer": 2, "position": [0, 0.7, 1.1], "components": [
              {"type": "CapsuleCollider", "isTrigger": true, "enabled": false, "radius": 0.5, "height": 1.6, "direction": 2},
              {"type": "damageGiver"}]}]}
        ])").c_str());
        game.Frames(1);
        game.world.time().SetTimeScale(1);
    }
    PrisonDogcontroller& dog() { return *game.Object("Dog").GetComponent<PrisonDogcontroller>(); }
    DamageCharacter& player() { return *game.Object("Player").GetComponent<DamageCharacter>(); }
    engine::NavMeshAgent* agent() { return game.Object("Dog").GetComponent<engine::NavMeshAgent>(); }
    engine::AudioSource& voice() { return *game.Object("Dog").GetComponent<engine::AudioSource>(); }
    /// Game times at which an attack started, over `seconds`.
    std::vector<double> AttackStarts(float seconds) {
        std::vector<double> starts;
        bool was = dog().attacking();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            game.world.Tick(kFrame);
            if (dog().attacking() && !was) starts.push_back(game.world.time().gameTime());
            was = dog().attacking();
        }
        return starts;
    }

    test::TestGame game;
};

class GuardDog : public ::testing::Test, public DogYard {};

TEST_F(GuardDog, ChasesThePlayerBitesAtItsRateAndTheTenthBiteFailsTheLevelOnce) {
    Build(15, 2);
    game.Frames(20);
    EXPECT_TRUE(agent()->hasPath());
    EXPECT_GT(game.Object("Dog").GetComponent<engine::Animator>()->GetFloat("speed"), 0.5f);  // running
    for (int i = 0; i < 240 && !agent()->hasArrived(); ++i) game.Frames(1);
    ASSERT_TRUE(dog().canPunch);
    EXPECT_NEAR(dog().distance, 2, 0.05f);
    EXPECT_FLOAT_EQ(player().currentHealth, 100);

    // Each attack: the bark stops, the jaws open 0.5 s in and bite once, the blood flashes, and
    // 1.5 s in the jaws close and the bark loops again.
    for (int bite = 1; bite <= 3; ++bite) {
        SCOPED_TRACE(bite);
        for (int i = 0; i < 240 && !dog().attacking(); ++i) game.Frames(1);
        ASSERT_TRUE(dog().attacking());
        EXPECT_FALSE(voice().isPlaying());
        game.Frames(27);
        EXPECT_FLOAT_EQ(player().currentHealth, 110 - 10 * bite);
        game.Frames(6);
        EXPECT_FLOAT_EQ(player().currentHealth, 100 - 10 * bite);
        EXPECT_TRUE(game.Active("Blood"));
        game.Frames(60);  // 1.55 s in: the next attack is due at 2 s
        EXPECT_FALSE(dog().attacking());
        EXPECT_TRUE(voice().isPlaying());
        EXPECT_EQ(voice().clip->name, "bark");
        EXPECT_TRUE(voice().loop);
    }
    for (int i = 0; i < 60 * 30 && !player().dead(); ++i) game.Frames(1);
    ASSERT_TRUE(player().dead());
    EXPECT_TRUE(game.Active("Failed"));
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_0"), 1u);
    game.world.time().SetTimeScale(1);  // give the dog real time to go on biting
    game.Frames(60 * 8);
    EXPECT_FLOAT_EQ(player().currentHealth, 0);
    EXPECT_EQ(game.CountEvent("level_started_GP_Fail_0"), 1u);
}

// Attacks follow the rate of time in reach, and a rate below the attack window's length never
// opens a window before the last one closed.
TEST(GuardDogRate, AttackWindowsNeverOverlapWhateverTheRate) {
    struct Case {
        float punchRate;
        double gap;
    };
    for (const Case c : {Case{0, 1.5}, Case{0.5f, 1.5}, Case{1.2f, 1.5}, Case{2, 2.0}}) {
        SCOPED_TRACE(c.punchRate);
        DogYard yard;
        yard.Build(2.5f, c.punchRate);
        const std::vector<double> starts = yard.AttackStarts(9);
        ASSERT_GE(starts.size(), 3u);
        // A due attack starts in the frame after the window's close (a delayed call, after the frame step).
        for (std::size_t i = 1; i < starts.size(); ++i) {
            EXPECT_GE(starts[i] - starts[i - 1], c.gap - 0.5 * kFrame) << i;
            EXPECT_LE(starts[i] - starts[i - 1], c.gap + 2.5 * kFrame) << i;
        }
        // One bite per attack whose jaws have opened by now.
        const double now = yard.game.world.time().gameTime();
        const auto bites = std::count_if(starts.begin(), starts.end(), [now](double t) { return t + 0.5 <= now; });
        EXPECT_FLOAT_EQ(yard.player().currentHealth, 100 - 10 * static_cast<float>(bites));
    }
}

// Reach without a nav mesh agent: the player at the stopping distance is in reach, and a little
// beyond it (the agent's halt on the mesh above the ground), but no further.
TEST(GuardDogRate, ThePlayerAtTheStoppingDistanceIsInReach) {
    for (const auto& [z, inReach] : {std::pair{2.0f, true}, std::pair{2.2f, true}, std::pair{2.25f, false}}) {
        DogYard yard;
        yard.Build(z, 1, false);
        yard.game.Frames(2);
        EXPECT_EQ(yard.dog().canPunch, inReach) << z;
        EXPECT_FLOAT_EQ(yard.dog().distance, z);
    }
}

TEST_F(GuardDog, OutsideItsFollowDistanceItStaysPut) {
    Build(26);
    game.Frames(60);
    EXPECT_FALSE(agent()->hasPath());
    EXPECT_NEAR(game.Object("Dog").transform().position().z, 26, 0.05f);
    EXPECT_FALSE(dog().canPunch);
}

TEST_F(GuardDog, ADeadDogStopsForGoodOnTheNextFrame) {
    Build(15);
    game.Frames(20);
    ASSERT_TRUE(agent()->enabled());
    dog().dead = true;
    game.Frames(1);
    EXPECT_FALSE(agent()->enabled());
    const engine::Vec3 stopped = game.Object("Dog").transform().position();
    game.Frames(60 * 4);
    EXPECT_EQ(game.Object("Dog").transform().position(), stopped);
    EXPECT_FALSE(dog().attacking());
    EXPECT_FLOAT_EQ(player().currentHealth, 100);
}

// A won level deactivates "Player": the dog stands and barks, and nothing fails.
TEST_F(GuardDog, ADeactivatedPlayerIsNoTargetAndTheDogStands) {
    Build(15);
    game.Frames(20);
    EXPECT_EQ(dog().Target.get(), &game.Object("Player"));
    game.Object("Player").SetActive(false);
    game.Frames(2);
    EXPECT_FALSE(agent()->hasPath());
    const engine::Vec3 stopped = game.Object("Dog").transform().position();
    game.Frames(60 * 3);
    EXPECT_LT(glm::length(game.Object("Dog").transform().position() - stopped), 0.5f);  // it brakes to a halt
    EXPECT_FALSE(dog().canPunch);
    EXPECT_TRUE(std::isinf(dog().distance));
    EXPECT_EQ(dog().Target.get(), &game.Object("Player"));
}

// The bark loop comes back 1.5 s after an attack even when the player has run off.
TEST_F(GuardDog, TheBarkLoopRestartsAfterAnAttackEvenWithThePlayerGone) {
    Build(2.5f);
    for (int i = 0; i < 240 && !dog().attacking(); ++i) game.Frames(1);
    ASSERT_TRUE(dog().attacking());
    game.Object("Player").transform().SetPosition({0, 0, -40});
    game.Frames(91);
    EXPECT_FALSE(dog().attacking());
    EXPECT_TRUE(voice().isPlaying());
    EXPECT_FLOAT_EQ(player().currentHealth, 100);  // gone before the jaws opened
}

} // namespace
} // namespace game
