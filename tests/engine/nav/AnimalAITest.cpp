// The animal AI: strolling round its home, fleeing from its threat and calming down, charging
// and striking when aggressive, and its health down to death.

#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/nav/AnimalAI.h"

namespace engine {
namespace {

// The level and its clock come from NavFixture. This adds one threat that every animal made here
// watches, so a test steers the animals by moving it.
class AnimalAITest : public test::NavFixture {
protected:
    // Near a corner of the ground, which reaches 20 m from the centre each way. Tests that need
    // the threat closer or farther move it themselves.
    AnimalAITest() : threat(world.CreateObject("Hunter")) { threat.transform().SetPosition({18, 0, 18}); }

    // Makes the agent first and puts the AI on the same object. No tick runs in here, so a test
    // can still change distances and speeds before the animal's first frame.
    AnimalAI& Animal(const Vec3& at, bool aggressive = false) {
        NavMeshAgent& agent = Agent(at);
        AnimalAI& ai = agent.gameObject().AddComponent<AnimalAI>();
        ai.aggressive = aggressive;
        ai.target = &threat.transform();
        return ai;
    }

    GameObject& threat;
};

TEST_F(AnimalAITest, ACalmAnimalStandsAndStrollsAroundItsHome) {
    AnimalAI& deer = Animal({-8, 0, -8});
    deer.wanderRadius = 5;
    deer.idleSecondsMin = 1;
    deer.idleSecondsMax = 2;
    int strolls = 0;
    AnimalAI::State last = AnimalAI::State::Idle;
    float farthest = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        world.Tick(1.0 / 60.0);
        // Counts the changes into Wander, not the frames spent in it, so one long stroll counts
        // once.
        if (deer.state() == AnimalAI::State::Wander && last != AnimalAI::State::Wander) ++strolls;
        last = deer.state();
        farthest = std::max(farthest, Flat(deer.transform().position(), deer.home()));
        EXPECT_LE(math::Magnitude(deer.gameObject().GetComponent<NavMeshAgent>()->velocity()), deer.walkSpeed + 1e-3f);
    }
    // Five strolls in 40 seconds leave 8 seconds for each, of which standing takes 2 at most.
    EXPECT_GE(strolls, 5);
    // The lower bound catches an animal that changes state but hardly moves; the upper one allows
    // 5 cm past the radius.
    EXPECT_GT(farthest, 1.5f);
    EXPECT_LE(farthest, deer.wanderRadius + 0.05f);
}

TEST_F(AnimalAITest, ACalmAnimalFleesFromItsThreatUntilFarEnoughThenCalmsDown) {
    AnimalAI& deer = Animal({5, 0, 5});
    deer.noticeDistance = 10;
    deer.calmDistance = 20;
    deer.runSpeed = 6;
    RunFor(0.2f);
    EXPECT_EQ(deer.state(), AnimalAI::State::Idle);  // the hunter is 18 m away

    // 4.2 m from the deer, well inside its notice distance of 10.
    threat.transform().SetPosition({8, 0, 8});
    RunFor(0.5f);
    EXPECT_EQ(deer.state(), AnimalAI::State::Flee);
    float start = Flat(deer.transform().position(), threat.transform().position());
    RunFor(1.5f);
    // At 6 m/s the deer can cover 9 m in this time. Asking for 5 leaves room for picking up speed
    // and for a path that is not straight.
    EXPECT_GT(Flat(deer.transform().position(), threat.transform().position()), start + 5);
    // Ends as soon as the deer stops fleeing; the 10-second cap keeps a deer that never calms down
    // from hanging the test.
    for (int frame = 0; frame < 60 * 10 && deer.state() == AnimalAI::State::Flee; ++frame) world.Tick(1.0 / 60.0);
    EXPECT_EQ(deer.state(), AnimalAI::State::Idle);
    EXPECT_GE(Flat(deer.transform().position(), threat.transform().position()), deer.calmDistance - 0.5f);
}

TEST_F(AnimalAITest, AnAggressiveAnimalChargesAndStrikesAtItsInterval) {
    AnimalAI& boar = Animal({-10, 0, 0}, true);
    boar.noticeDistance = 25;
    boar.attackRange = 2;
    boar.attackInterval = 1;
    // 20 m away, inside the notice distance of 25, so the boar charges without being hurt or
    // startled.
    threat.transform().SetPosition({10, 0, 0});
    RunFor(0.5f);
    EXPECT_EQ(boar.state(), AnimalAI::State::Attack);
    for (int frame = 0; frame < 60 * 10 && boar.attacksMade() == 0; ++frame) world.Tick(1.0 / 60.0);
    ASSERT_EQ(boar.attacksMade(), 1);
    EXPECT_LE(Flat(boar.transform().position(), threat.transform().position()), boar.attackRange + 1e-3f);
    // Starts at the first strike, so the next two fall 1 and 2 seconds later. The extra 0.05 s is
    // a margin of three frames, far short of a fourth strike.
    RunFor(2.05f);
    EXPECT_EQ(boar.attacksMade(), 3);  // one a second while in reach
    EXPECT_NEAR(math::Angle(boar.transform().forward(), math::kRight), 0, 5);  // facing its victim

    // The victim gets away: it chases up to its calm distance, then gives up.
    boar.calmDistance = 30;
    threat.transform().SetPosition({-16, 0, 10});  // 26 m: past its notice distance, within its calm one
    RunFor(0.5f);
    // An attack starts within the notice distance but lasts up to the calm distance. At 26 m,
    // between 25 and 30, a boar at rest would not begin one, yet this one keeps on.
    EXPECT_EQ(boar.state(), AnimalAI::State::Attack);
    threat.transform().SetPosition({500, 0, 500});
    RunFor(0.5f);
    EXPECT_EQ(boar.state(), AnimalAI::State::Idle);
}

TEST_F(AnimalAITest, AStartledAnimalReactsToAFarThreatForItsStartledSecondsThenCalmsDown) {
    struct Case {
        bool aggressive;
        AnimalAI::State reaction;
    };
    // The same startle for both tempers: only the reaction differs, the timing does not.
    for (const Case c : {Case{false, AnimalAI::State::Flee}, Case{true, AnimalAI::State::Attack}}) {
        SCOPED_TRACE(c.aggressive);
        threat.transform().SetPosition({16, 0, 16});
        AnimalAI& animal = Animal({-12, 0, -12}, c.aggressive);
        animal.noticeDistance = 4;  // the hunter, 39 m away, is far past every distance it heeds
        animal.calmDistance = 8;
        animal.startledSeconds = 3;
        RunFor(0.2f);
        EXPECT_EQ(animal.state(), AnimalAI::State::Idle);
        const Vec3 before = animal.transform().position();
        animal.Startle();
        // 2.5 seconds is still within the 3 startled seconds; the further second below goes past
        // them, to 3.5.
        RunFor(2.5f);
        EXPECT_TRUE(animal.startled());
        EXPECT_EQ(animal.state(), c.reaction);
        EXPECT_GT(Flat(animal.transform().position(), before), 3) << "it runs";
        RunFor(1.0f);
        EXPECT_FALSE(animal.startled());
        EXPECT_EQ(animal.state(), AnimalAI::State::Idle);
        // The world is shared by both passes, so the first animal is switched off before the
        // second one is made on the same spot.
        animal.gameObject().SetActive(false);
    }
}

TEST_F(AnimalAITest, DamageTakesHealthAndAtZeroTheAnimalDiesWhereItIs) {
    AnimalAI& boar = Animal({0, 0, 10});
    RunFor(0.1f);
    const Health& health = boar;  // what health bars read
    EXPECT_FLOAT_EQ(health.healthLeft(), 100);
    EXPECT_FLOAT_EQ(health.fullHealth(), 100);
    boar.ApplyDamage(30);
    EXPECT_FLOAT_EQ(health.healthLeft(), 70);
    // Checked without a tick in between, so ApplyDamage itself has to change the state.
    EXPECT_EQ(boar.state(), AnimalAI::State::Flee);  // a calm animal that is hurt runs
    RunFor(0.5f);
    // More than the 70 left: health stops at 0 and does not go to -30.
    boar.ApplyDamage(100);
    EXPECT_FLOAT_EQ(boar.currentHealth, 0);
    EXPECT_TRUE(boar.isDead());
    const Vec3 fell = boar.transform().position();
    // A hit on a dead animal must change nothing. The position is then compared exactly, because
    // after two seconds it may not have slid at all.
    boar.ApplyDamage(10);
    RunFor(2);
    EXPECT_FLOAT_EQ(boar.currentHealth, 0);
    EXPECT_EQ(boar.transform().position(), fell);
    EXPECT_FALSE(boar.gameObject().GetComponent<NavMeshAgent>()->enabled());
}

} // namespace
} // namespace engine
