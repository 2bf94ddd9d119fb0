/*
 * Drives named screen areas with fingers and checks both what the areas report and what they pass
 * on to Input's axes and buttons. A finger is given to an area when it goes down and stays with it
 * until it lifts, wherever it moves. Drag areas turn its motion into an axis, and press areas act
 * as a button. Finger events are sent first, Frame applies them, and the results hold for that
 * frame only.
 */
#include "tests/InstalledWorld.h"
#include "engine/input/TouchAreas.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::Rect;
using engine::Vec2;

// The member order matters: input is looked up from world, and areas from input.
struct TouchAreasTest : ::testing::Test {
    test_support::InstalledWorld world;
    Input& input = Input::Of(world);
    engine::TouchAreas& areas = input.touchAreas();
    void Frame() { world.Tick(1.0 / 60); }

    void SetUp() override {
        // Only the fingers a test sends can then reach the areas. Drag values below are pixels
        // times 0.5, with y pointing up.
        input.SetMouseActsAsFinger(false);
        // Right half looks around, a box at the bottom left fires.
        areas.AddDragArea("Look", [] { return Rect{640, 0, 640, 720}; }, {0.5f, "Mouse X", "Mouse Y"});
        areas.AddPressArea("Fire", [] { return Rect{0, 520, 200, 200}; }, {"Fire1"});
    }
};

TEST_F(TouchAreasTest, ADragAreasAxisFollowsTheFingerAndStopsWhenItLifts) {
    input.FingerDown(1, {700, 300});
    Frame();
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{0, 0}));
    EXPECT_TRUE(areas.HasFinger("Look"));

    input.FingerMove(1, {720, 290});  // right and up
    Frame();
    // 20 px right and 10 px up, each halved.
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{10, 5}));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 10);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 5);

    Frame();  // resting
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{0, 0}));

    // Leaving the area keeps the drag: the finger began inside.
    input.FingerMove(1, {100, 310});
    input.FingerUp(1, {100, 310});
    Frame();
    // From {720, 290} to {100, 310} is -620 and 20 px down, so -310 and -10. Motion sent in the
    // same frame as the lift still counts, although the area has already let go of the finger.
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{-310, -10}));
    EXPECT_FALSE(areas.HasFinger("Look"));
    Frame();
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{0, 0}));
    EXPECT_EQ(input.GetAxis("Mouse X"), 0);
}

TEST_F(TouchAreasTest, AFingerThatBeganOutsideNeverDrives) {
    input.FingerDown(1, {300, 300});
    Frame();
    input.FingerMove(1, {800, 300});
    Frame();
    // This move lies wholly inside "Look", and still does nothing: only where the finger went down
    // matters.
    input.FingerMove(1, {850, 300});
    Frame();
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{0, 0}));
    EXPECT_FALSE(areas.HasFinger("Look"));
}

TEST_F(TouchAreasTest, OneFingerPerAreaTheSecondIsIgnored) {
    input.FingerDown(1, {700, 300});
    input.FingerDown(2, {900, 300});
    Frame();
    input.FingerMove(2, {950, 300});
    Frame();
    // The second finger moved 50 px, which would read 25 if it were followed. The first one still
    // works: 2 px give 1.
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{0, 0}));
    input.FingerMove(1, {702, 300});
    Frame();
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{1, 0}));
}

TEST_F(TouchAreasTest, APressAreaGivesDownHeldUpOneFrameEachAndFeedsItsButton) {
    input.FingerDown(5, {50, 600});
    Frame();
    EXPECT_TRUE(areas.GetButtonDown("Fire"));
    EXPECT_TRUE(areas.GetButton("Fire"));
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    input.FingerMove(5, {400, 100});  // held wherever it goes
    Frame();
    EXPECT_FALSE(areas.GetButtonDown("Fire"));
    EXPECT_TRUE(areas.GetButton("Fire"));
    EXPECT_TRUE(input.GetButton("Fire1"));
    input.FingerUp(5, {400, 100});
    Frame();
    EXPECT_TRUE(areas.GetButtonUp("Fire"));
    EXPECT_FALSE(areas.GetButton("Fire"));
    EXPECT_TRUE(input.GetButtonUp("Fire1"));
    Frame();
    EXPECT_FALSE(areas.GetButtonUp("Fire"));
    EXPECT_FALSE(input.GetButtonUp("Fire1"));
}

TEST_F(TouchAreasTest, ATapWithinOneFrameStillPressesForAFrame) {
    input.FingerDown(5, {50, 600});
    input.FingerUp(5, {50, 600});
    // The release waits a frame, as it does for touches, so the button has both its edges.
    Frame();
    EXPECT_TRUE(areas.GetButtonDown("Fire"));
    Frame();
    EXPECT_TRUE(areas.GetButtonUp("Fire"));
}

TEST_F(TouchAreasTest, FingersClaimedByTheInterfaceGoToNoArea) {
    // Claims each finger right of x = 1000. The one below lands inside "Look", so the claim alone
    // keeps it out.
    input.AddPointerListener([](const engine::PointerEvent& e) { return e.position.x > 1000; });
    input.FingerDown(1, {1100, 300});
    Frame();
    input.FingerMove(1, {1150, 300});
    Frame();
    EXPECT_FALSE(areas.HasFinger("Look"));
    EXPECT_EQ(areas.GetAxis("Look"), (Vec2{0, 0}));
}

TEST_F(TouchAreasTest, TheLastAddedAreaIsOnTopAndRectsAreAskedWhenAFingerGoesDown) {
    Rect overlay{600, 0, 100, 100};
    // Captured by reference, so the new value given to overlay below is what the area sees when
    // the next finger lands.
    areas.AddPressArea("Scope", [&overlay] { return overlay; });
    input.FingerDown(1, {650, 50});  // inside both "Look" and "Scope"
    Frame();
    EXPECT_TRUE(areas.GetButtonDown("Scope"));
    EXPECT_FALSE(areas.HasFinger("Look"));
    input.FingerUp(1, {650, 50});
    overlay = Rect{0, 0, 10, 10};  // moved away: the next finger lands on "Look"
    Frame();
    input.FingerDown(2, {650, 50});
    Frame();
    EXPECT_TRUE(areas.HasFinger("Look"));
}

TEST_F(TouchAreasTest, UnknownOrRemovedAreasReadNothing) {
    EXPECT_EQ(areas.GetAxis("Nope"), (Vec2{0, 0}));
    EXPECT_FALSE(areas.GetButton("Look"));  // a drag area is no button
    input.FingerDown(5, {50, 600});
    Frame();
    areas.RemoveArea("Fire");
    // The finger is still down when its area goes. After this frame "Fire1" must be released too,
    // or it would stay held with nothing left to let it go.
    Frame();
    EXPECT_FALSE(areas.HasArea("Fire"));
    EXPECT_FALSE(areas.GetButton("Fire"));
    EXPECT_FALSE(input.GetButton("Fire1"));
}

} // namespace
