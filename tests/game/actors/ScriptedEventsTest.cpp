// Scripted triggers and props: a stop line for a car, the name-keyed trigger actions, a spin
// about three axes, and a dying prop that removes itself.

#include <gtest/gtest.h>

#include "../services/TestGame.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioClip.h"
#include "engine/nav/WaypointMover.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/DestroyObject.h"
#include "game/actors/rotation1.h"
#include "game/actors/triggerenter.h"
#include "game/actors/triggerscript.h"

namespace {

// The test framework makes a new fixture object for each test, so no scene carries over to the
// next. Scenes are JSON in which paths such as /Road/End reach an object through its parents.
// Sixty frames make one second, which turns the speeds and delays below into frame counts.
class ScriptedEventsTest : public ::testing::Test {
protected:
    game::test::TestGame game;
};

// At 10 units a second the car covers a sixth of a unit per frame, so the first 60 frames bring
// its nose to about z = 12, well short of the line. rotation1 has speed 0 and does not turn the
// car; it is there to show that the stop switches it off along with the mover.
TEST_F(ScriptedEventsTest, ACarStopsAtItsStopLineAndNothingElseTriggersIt) {
    game.Build(R"([
      {"name": "Road", "children": [{"name": "End", "position": [0, 0, 100]}]},
      {"name": "Car", "position": [0, 0, 0], "components": [
        {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [2, 1.5, 4]},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "WaypointMover", "waypoints": ["/Road/End"], "speed": 10},
        {"type": "rotation1", "y": true, "speed": 0}]},
      {"name": "StopLine", "position": [0, 1, 30], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [10, 2, 1]}, {"type": "triggerenter", "car": "/Car"}]},
      {"name": "Shell", "position": [0, 1, 30], "components": [
        {"type": "SphereCollider", "radius": 0.1}, {"type": "Rigidbody", "useGravity": false}]},
      {"name": "Guard", "tag": "Player", "position": [3, 1, 30], "components": [{"type": "CharacterController"}]}])");
    engine::GameObject& car = game.Object("Car");
    // Untagged debris and a tagged walker in the line do nothing: the car drives on.
    game.Frames(60);
    EXPECT_TRUE(car.GetComponent<engine::WaypointMover>()->enabled());
    // Leaves the loop on the frame the mover goes off; the bound of 600 frames keeps a trigger
    // that does not fire from hanging the test.
    for (int frame = 0; frame < 600 && car.GetComponent<engine::WaypointMover>()->enabled(); ++frame) game.Frames(1);
    EXPECT_FALSE(car.GetComponent<engine::WaypointMover>()->enabled());
    EXPECT_FALSE(car.GetComponent<game::rotation1>()->enabled());
    const float stoppedAt = car.transform().position().z;
    // The line's near face is at 30 - 0.5 = 29.5 and the car's box reaches 2 ahead of its centre,
    // so the centre should rest near 27.5. The tolerance of 0.5 is three frames of travel.
    EXPECT_NEAR(stoppedAt, 30 - 0.5f - 2, 0.5f);  // its nose at the line
    game.Frames(60);
    EXPECT_EQ(car.transform().position().z, stoppedAt);

    // A tag the line names stops it too.
    game.Object("StopLine").GetComponent<game::triggerenter>()->tags = {"Player"};
    car.GetComponent<engine::WaypointMover>()->SetEnabled(true);
    // The Guard has stood in the line since the start, so it must leave and come back to count as
    // entering. x = 30 is outside the line's half width of 5 and x = 3 is inside; the two frames
    // between let the exit register.
    game.Object("Guard").transform().SetPosition({30, 1, 30});
    game.Frames(2);
    game.Object("Guard").transform().SetPosition({3, 1, 30});
    game.Frames(2);
    EXPECT_FALSE(car.GetComponent<engine::WaypointMover>()->enabled());
}

// The trigger's name holds several action words at once, and a single entry must carry out the
// actions of all of them. The animations start disabled and the fires inactive, so each result is
// a visible change.
TEST_F(ScriptedEventsTest, ATriggersNameChoosesItsActionsAndOnlyThePlayerFiresThem) {
    game.Build(R"([
      {"name": "Coin", "components": [{"type": "AudioSource"}]},
      {"name": "Sparkle", "active": false},
      {"name": "DownPlank", "active": true, "components": [{"type": "Animation", "enabled": false}],
       "children": [{"name": "Board"}]},
      {"name": "UpPlank", "components": [{"type": "Animation", "enabled": false}]},
      {"name": "Fire_1", "active": false}, {"name": "Fire_2", "active": false},
      {"name": "GoUpPlank default fireopener", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "triggerscript", "coinAudio": "/Coin", "Hitparticle": "/Sparkle", "downPlank": "/DownPlank/Board",
         "upPlank": "/UpPlank", "fireOpeners": ["/Fire_1", "/Fire_2"]}]},
      {"name": "Crate", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]},
      {"name": "Player", "tag": "Player", "position": [20, 1, 0], "components": [{"type": "CharacterController"}]}])");
    // The scene gives the AudioSource no clip, so one is made here. It has to outlast the two
    // frames after the entry, or isPlaying would already be false.
    auto chime = std::make_shared<engine::AudioClip>();
    chime->samples.assign(22050, 1000);  // a second of sound
    game.Object("Coin").GetComponent<engine::AudioSource>()->clip = chime;
    game.Frames(10);
    EXPECT_TRUE(game.Active("GoUpPlank default fireopener"));  // a crate inside fires nothing
    EXPECT_FALSE(game.Active("Sparkle"));

    game.Object("Player").transform().SetPosition({0, 1, 0});
    game.Frames(2);
    EXPECT_TRUE(game.Object("Coin").GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(game.Active("Sparkle"));
    EXPECT_FALSE(game.Active("GoUpPlank default fireopener"));  // hidden: it fires once
    EXPECT_TRUE(game.Object("DownPlank").GetComponent<engine::Animation>()->enabled());  // found on the parent
    EXPECT_TRUE(game.Object("UpPlank").GetComponent<engine::Animation>()->enabled());
    EXPECT_TRUE(game.Active("Fire_1") && game.Active("Fire_2"));
}

// The stick is a child of the bridge, so its action must look upward for the Rigidbody. A fall
// needs isKinematic cleared and useGravity set: the scene starts with gravity off, and either
// change alone would leave the bridge hanging.
TEST_F(ScriptedEventsTest, ABridgeFallsAFifthOfASecondAfterThePlayerStepsOnItsStick) {
    game.Build(R"([
      {"name": "Bridge", "position": [0, 5, 0], "components": [
        {"type": "BoxCollider", "size": [4, 0.5, 10]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
       "children": [{"name": "bridge_stick-triiger", "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 2]}, {"type": "triggerscript"}]}]},
      {"name": "Lone bridge_stick-triiger", "position": [30, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 2]}, {"type": "triggerscript"}]},
      {"name": "Player", "tag": "Player", "position": [0, 20, 20], "components": [{"type": "CharacterController"}]}])");
    engine::Rigidbody& bridge = *game.Object("Bridge").GetComponent<engine::Rigidbody>();
    game.Frames(2);
    // y = 5.5 is within the stick's box, which spans 3.5 to 6.5. Two frames are 0.03 s, inside the
    // delay; twelve more make 0.23 s.
    game.Object("Player").transform().SetPosition({0, 5.5f, 0});
    game.Frames(2);
    EXPECT_TRUE(bridge.isKinematic());
    game.Frames(12);  // past 0.2 s
    EXPECT_FALSE(bridge.isKinematic());
    EXPECT_TRUE(bridge.useGravity());

    // A stick with no rigid body above it: skipped, said once.
    game.Object("Player").transform().SetPosition({30, 1, 0});
    game.Frames(20);
    // Stepping out to x = 60 makes the return a second entry, and each stay of 20 frames outlasts
    // the delay. A message written per entry would therefore be counted twice.
    game.Object("Player").transform().SetPosition({60, 1, 0});
    game.Frames(2);
    game.Object("Player").transform().SetPosition({30, 1, 0});
    game.Frames(20);
    EXPECT_EQ(std::count(game.log.begin(), game.log.end(),
                         "/Lone bridge_stick-triiger: triggerscript: no rigid body on the bridge or its parents"),
              1);
}

// The starting yaw of 30 degrees sets the object's own axes apart from the world's, so a spin
// about world axes would miss the expected rotation. 2400 degrees a second is 40 per frame.
TEST_F(ScriptedEventsTest, ASpinTurnsAboutItsOwnXThenYThenZ) {
    game.Build(R"([{"name": "Fan", "rotation": [0, 30, 0], "components": [{"type": "rotation1", "x": true, "y": true, "z": true, "speed": 2400}]}])");
    const engine::Quat start = game.Object("Fan").transform().rotation();
    game.Frames(2);
    const float degrees = 40;  // per frame: large enough that another order lands elsewhere
    const engine::Quat step = engine::math::AngleAxis(degrees, engine::math::kRight) *
                              engine::math::AngleAxis(degrees, engine::math::kUp) *
                              engine::math::AngleAxis(degrees, engine::math::kForward);
    // Multiplying on the right turns about the axes as they already stand, so step reads as X,
    // then the new Y, then the new Z. It is applied once for each of the two frames.
    const engine::Quat expected = start * step * step;
    EXPECT_LT(engine::math::Angle(game.Object("Fan").transform().rotation(), expected), 0.05f);
}

// Bare has no Animation, yet must go at the same time as the Deer: removal follows a timer, not
// the clip, which at half speed takes 4 s for its length of 2.
TEST_F(ScriptedEventsTest, ADyingPropPlaysItsDeathAtItsSpeedAndGoesAfterFiveSeconds) {
    game.Build(R"([
      {"name": "Deer", "components": [{"type": "Animation", "clips": [{"name": "deer_died", "length": 2}]},
                                      {"type": "DestroyObject", "animationSpeed": 0.5}]},
      {"name": "Bare", "components": [{"type": "DestroyObject"}]}])");
    game.Frames(1);
    engine::Animation& animation = *game.Object("Deer").GetComponent<engine::Animation>();
    EXPECT_FLOAT_EQ(animation.State("deer_died")->speed(), 0.5f);
    // With the frame above this makes 296 frames, or 4.93 s; the ten that follow reach 5.1 s.
    game.Frames(60 * 5 - 5);
    EXPECT_TRUE(game.world.Find("Deer"));
    EXPECT_TRUE(game.world.Find("Bare"));
    game.Frames(10);
    // This lookup also sees inactive objects, so a prop that was merely hidden would still be
    // found.
    EXPECT_FALSE(game.world.FindIncludingInactive("Deer"));
    EXPECT_FALSE(game.world.FindIncludingInactive("Bare"));
}

} // namespace
