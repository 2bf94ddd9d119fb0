// Trigger enter/exit and collision enter events of PhysicsWorld.

#include <gtest/gtest.h>

#include "BodyBuilders.h"

namespace engine {
namespace {

// Seconds per step: 50 steps make one second.
constexpr float kStep = 0.02f;

struct Counts {
    int triggerEnter = 0, triggerExit = 0, collisionEnter = 0;
};

// Tallies the events of a single step. The tests add these up themselves over their loops, because
// events() is read afresh after each step.
Counts Count(const std::vector<ContactEvent>& events) {
    Counts c;
    for (const ContactEvent& e : events) {
        if (e.type == ContactEventType::TriggerEnter) ++c.triggerEnter;
        if (e.type == ContactEventType::TriggerExit) ++c.triggerExit;
        if (e.type == ContactEventType::CollisionEnter) ++c.collisionEnter;
    }
    return c;
}

// Which of the two bodies comes first in an event is left open, so both orders count.
bool Involves(const ContactEvent& e, const PhysicsBody& a, const PhysicsBody& b) {
    return (e.bodyA == &a && e.bodyB == &b) || (e.bodyA == &b && e.bodyB == &a);
}

// A small ball moved diagonally through a round trigger. Their bounding boxes overlap well before
// the shapes do (a diagonal distance of 1.7 against 1.2): the enter must wait for the shapes.
TEST(ContactEvents, AMovingBodyEntersAndLeavesATriggerOnceWhereTheShapesOverlap) {
    PhysicsWorld world;
    PhysicsBody& trigger = world.AddBody(test::Desc(BodyType::Static, {0, 0, 0}, test::Part(shapes::Sphere(1)), 0, true));
    PhysicsBody& ball = world.AddBody(test::Desc(BodyType::Kinematic, {-3, 0, -3}, test::Part(shapes::Sphere(0.2f))));
    const Vec3 diagonal = math::Normalized({1, 0, 1});

    Counts total;
    float enteredAt = 0, leftAt = 0;
    for (int i = 0; i <= 120; ++i) {
        // Runs from -4.2 to 4.2 in steps of 0.07, so the ball starts and ends well clear of the
        // trigger.
        const float along = -4.2f + 0.07f * static_cast<float>(i);  // signed distance from the trigger's centre
        world.SetPose(ball, Pose{diagonal * along});
        world.Step(kStep);
        for (const ContactEvent& e : world.events()) {
            ASSERT_TRUE(Involves(e, trigger, ball));
            if (e.type == ContactEventType::TriggerEnter) enteredAt = along;
            if (e.type == ContactEventType::TriggerExit) leftAt = along;
        }
        const Counts c = Count(world.events());
        total.triggerEnter += c.triggerEnter;
        total.triggerExit += c.triggerExit;
        total.collisionEnter += c.collisionEnter;
    }
    EXPECT_EQ(total.triggerEnter, 1);
    EXPECT_EQ(total.triggerExit, 1);
    EXPECT_EQ(total.collisionEnter, 0);
    // The shapes touch when the centres are 1 + 0.2 = 1.2 apart. Contacts are looked for once per
    // step, so the position noted may be off by up to one move of 0.07.
    EXPECT_GT(enteredAt, -1.2f - 0.07f);
    EXPECT_LT(enteredAt, -1.2f + 0.07f);
    EXPECT_GT(leftAt, 1.2f - 0.07f);
    EXPECT_LT(leftAt, 1.2f + 0.07f);
}

TEST(ContactEvents, ABodyFallingThroughATriggerEntersAndLeaves) {
    PhysicsWorld world;
    PhysicsBody& trigger = test::AddBox(world, BodyType::Static, {0, 5, 0}, {2, 0.5f, 2}, 0, true);
    // The slab spans 4.5 to 5.5 in height, so the ball meets it with its centre near 5.75. The 100
    // steps are two seconds, enough to fall about 20 m and leave it far behind.
    PhysicsBody& ball = world.AddBody(test::Desc(BodyType::Dynamic, {0, 8, 0}, test::Part(shapes::Sphere(0.25f))));
    Counts total;
    for (int i = 0; i < 100; ++i) {
        world.Step(kStep);
        for (const ContactEvent& e : world.events()) EXPECT_TRUE(Involves(e, trigger, ball));
        const Counts c = Count(world.events());
        total.triggerEnter += c.triggerEnter;
        total.triggerExit += c.triggerExit;
    }
    EXPECT_EQ(total.triggerEnter, 1);
    EXPECT_EQ(total.triggerExit, 1);
    EXPECT_LT(ball.pose().position.y, 4);  // it fell through: triggers do not stop bodies
}

TEST(ContactEvents, StaticCollidersNeverReportToStaticTriggers) {
    PhysicsWorld world;
    test::AddBox(world, BodyType::Static, {0, 0, 0}, {2, 2, 2}, 0, true);
    // The box lies wholly inside the trigger from the start, so the overlap is real and the
    // silence comes from both bodies being static.
    test::AddStaticBox(world, {0, 0, 0}, {1, 1, 1});
    for (int i = 0; i < 5; ++i) {
        world.Step(kStep);
        EXPECT_TRUE(world.events().empty());
    }
}

TEST(ContactEvents, ALandingBodyReportsOneCollisionEnter) {
    PhysicsWorld world;
    PhysicsBody& ground = test::AddStaticBox(world, {0, -1, 0}, {20, 1, 20});
    // The underside starts at 2.5 and falls 2.5 m, arriving at about 7 m/s. That is 0.14 m in a
    // step of 0.02 s, which sets how deep the contact point may lie.
    PhysicsBody& box = test::AddBox(world, BodyType::Dynamic, {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    int enters = 0;
    for (int i = 0; i < 300; ++i) {  // falls, bounces a little, rests, sleeps
        world.Step(kStep);
        for (const ContactEvent& e : world.events()) {
            ASSERT_EQ(e.type, ContactEventType::CollisionEnter);
            ASSERT_TRUE(Involves(e, ground, box));
            // The normal points from B towards A: up, if A is the box.
            const Vec3 up = e.bodyA == &box ? e.normal : -e.normal;
            EXPECT_NEAR(up.y, 1, 1e-3f);
            EXPECT_NEAR(e.point.y, 0, 0.1f);  // it sinks up to one step of fall (0.14 m) before the solver acts
            EXPECT_GT(e.impulse, 0);
            ++enters;
        }
    }
    // One landing gives one event, however many of the 300 steps the box then spends touching the
    // ground.
    EXPECT_EQ(enters, 1);
}

TEST(ContactEvents, ARemovedBodyEndsItsContactsWithoutEvents) {
    PhysicsWorld world;
    test::AddBox(world, BodyType::Static, {0, 0, 0}, {2, 2, 2}, 0, true);
    PhysicsBody& first = test::AddBox(world, BodyType::Kinematic, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    world.Step(kStep);
    // The overlap must have been reported first; otherwise the silence after the removal would
    // prove nothing.
    ASSERT_EQ(Count(world.events()).triggerEnter, 1);

    // The reference is dead from here on. An exit event would have to name this body, so the
    // contact is dropped without one.
    world.RemoveBody(first);
    world.Step(kStep);
    EXPECT_TRUE(world.events().empty());

    // A new body in the same place gets an enter of its own, so nothing of the old pair may
    // linger.
    test::AddBox(world, BodyType::Kinematic, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    world.Step(kStep);
    EXPECT_EQ(Count(world.events()).triggerEnter, 1);
}

TEST(ContactEvents, ACompoundReportsWhichPartTouched) {
    PhysicsWorld world;
    PhysicsBody& trigger = test::AddBox(world, BodyType::Static, {3, 0, 0}, {1, 1, 1}, 0, true);
    // These two integers just lend their addresses as part owners; their values are not used.
    int left = 0, right = 0;
    BodyDesc desc;
    desc.type = BodyType::Kinematic;
    // The left ball is at x = -3, far from the trigger, which spans 2 to 4. The right one at x = 3
    // is inside it, so one event is due for the body.
    desc.parts.push_back(test::Part(shapes::Sphere(0.5f), &left, Pose{{-3, 0, 0}}));
    desc.parts.push_back(test::Part(shapes::Sphere(0.5f), &right, Pose{{3, 0, 0}}));
    PhysicsBody& body = world.AddBody(std::move(desc));
    world.Step(kStep);
    ASSERT_EQ(world.events().size(), 1u);
    const ContactEvent& e = world.events()[0];
    ASSERT_TRUE(Involves(e, trigger, body));
    // The event holds a part for each side, so the side that is the compound has to be found
    // before its owner is looked up.
    EXPECT_EQ(body.partOwner(e.bodyA == &body ? e.partA : e.partB), &right);
}

} // namespace
} // namespace engine
