/*
 * Checks which widget a tap or finger reaches and what the button then does. UiSystem keeps
 * graphics in draw order, and the topmost raycast target under the point decides: the tap goes to
 * the button it belongs to, or is swallowed. Most tests count clicks through the counter given to
 * MakeButton and drive the pointer directly; one goes through Input and so needs frames. Others
 * cover changes to the scene, the colour tint, tapping by path and listeners that remove
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/input/Input.h"

namespace {

using engine::Color;
using engine::Vec2;

using UiRouting = UiFixture;

TEST_F(UiRouting, ATapHitsTheTopmostInteractableButtonOnly) {
    int a = 0, b = 0;
    MakeButton(canvas, "A", 100, 100, 200, 100, a);
    MakeButton(canvas, "B", 150, 120, 200, 100, b);  // later sibling: on top
    // A covers x 100 to 300 and y 100 to 200, B x 150 to 350 and y 120 to 220, so this point lies
    // in both and (110, 110) only in A.
    ui.Tap({160, 130});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ui.Tap({110, 110});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    ui.Tap({10, 10});  // nothing there
    EXPECT_EQ(a + b, 2);
}

TEST_F(UiRouting, AChildIsAboveItsParentAndAHigherSortOrderAboveEarlierCanvases) {
    int parent = 0, child = 0, overlay = 0;
    engine::Button& p = MakeButton(canvas, "Parent", 0, 0, 400, 400, parent);
    MakeButton(p.gameObject(), "Child", 0, 0, 100, 100, child);
    ui.Tap({50, 50});
    EXPECT_EQ(child, 1);
    EXPECT_EQ(parent, 0);

    // A canvas created later but sorted lower stays beneath.
    engine::GameObject& below = MakeCanvas("Below", -1);
    int hidden = 0;
    MakeButton(below, "Hidden", 0, 0, 400, 400, hidden);
    engine::GameObject& above = MakeCanvas("Above", 1);
    MakeButton(above, "Overlay", 0, 0, 400, 400, overlay);
    // The overlay, child, parent and hidden buttons all contain this point. The child's count
    // stays at 1 from the first tap.
    ui.Tap({50, 50});
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(child, 1);
    EXPECT_EQ(hidden, 0);
}

TEST_F(UiRouting, ANonInteractableButtonCallsNothingAndBlocksWhatIsBeneath) {
    int a = 0, b = 0;
    MakeButton(canvas, "A", 100, 100, 200, 100, a);
    engine::Button& top = MakeButton(canvas, "B", 150, 120, 200, 100, b);
    top.interactable = false;
    ui.Tap({160, 130});  // over both
    ui.Tap({340, 210});  // over B only
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // A disabled button still stops the tap, yet is not reported as the selectable there.
    EXPECT_EQ(ui.SelectableAt({160, 130}), nullptr);
    EXPECT_EQ(top.target()->drawColor(), top.disabledColor);

    top.interactable = true;
    ui.Tap({160, 130});
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
}

TEST_F(UiRouting, GraphicsThatAreNoRaycastTargetLetTapsThrough) {
    int a = 0;
    MakeButton(canvas, "A", 100, 100, 200, 100, a);
    // A later sibling over the whole canvas, so it lies above the button.
    engine::Image& glass = MakeImage(canvas, "Glass", 0, 0, 1280, 720);
    glass.raycastTarget = false;
    ui.Tap({150, 150});
    EXPECT_EQ(a, 1);
    glass.raycastTarget = true;  // a panel over the button
    ui.Tap({150, 150});
    EXPECT_EQ(a, 1);
}

TEST_F(UiRouting, InactiveWidgetsAndCanvasesAreNeitherDrawnNorHit) {
    int a = 0;
    engine::Button& button = MakeButton(canvas, "A", 100, 100, 200, 100, a);
    button.gameObject().SetActive(false);
    ui.Tap({150, 150});
    // The button's image was the only graphic, so the list is empty, not just shorter.
    EXPECT_TRUE(ui.GraphicsInDrawOrder().empty());
    button.gameObject().SetActive(true);
    // Here the component is disabled while its object stays active; that alone must hide the
    // canvas and its widgets.
    canvas.GetComponent<engine::Canvas>()->SetEnabled(false);
    ui.Tap({150, 150});
    EXPECT_TRUE(ui.CanvasesInDrawOrder().empty());
    EXPECT_EQ(a, 0);
    canvas.GetComponent<engine::Canvas>()->SetEnabled(true);
    ui.Tap({150, 150});
    EXPECT_EQ(a, 1);
}

TEST_F(UiRouting, TheKeptDrawOrderFollowsEveryChangeOfTheScene) {
    int a = 0, b = 0;
    engine::Button& first = MakeButton(canvas, "A", 0, 0, 100, 100, a);
    engine::GameObject& other = MakeCanvas("Other", 0);
    engine::Button& second = MakeButton(other, "B", 0, 0, 100, 100, b);
    const auto graphicOf = [](engine::Button& button) { return button.gameObject().GetComponent<engine::Graphic>(); };
    // ASSERT, because the rest of the test builds on B starting on top.
    ASSERT_EQ(ui.GraphicsInDrawOrder().back(), graphicOf(second));  // same sort order: scene order

    // A sort order is a plain field: the next query sees it.
    canvas.GetComponent<engine::Canvas>()->sortOrder = 5;
    EXPECT_EQ(ui.CanvasesInDrawOrder().back(), canvas.GetComponent<engine::Canvas>());
    EXPECT_EQ(ui.GraphicsInDrawOrder().back(), graphicOf(first));
    ui.Tap({50, 50});
    EXPECT_EQ(a, 1);

    // A graphic switched off, then a widget moved under the other canvas.
    graphicOf(first)->SetEnabled(false);
    // begin() and end() come from two separate calls, so GraphicsInDrawOrder must return the same
    // kept list both times and not a copy.
    EXPECT_EQ(std::count(ui.GraphicsInDrawOrder().begin(), ui.GraphicsInDrawOrder().end(), graphicOf(first)), 0);
    graphicOf(first)->SetEnabled(true);
    // Under the canvas with sort order 5, B comes after A and is on top again.
    second.transform().SetParent(&canvas.transform());
    EXPECT_EQ(ui.GraphicsInDrawOrder().back(), graphicOf(second));
    ui.Tap({50, 50});
    EXPECT_EQ(b, 1);

    // A removed widget goes at the end of the frame; a new one shows at once.
    world.Destroy(second.gameObject());
    Frame();
    EXPECT_EQ(ui.GraphicsInDrawOrder().back(), graphicOf(first));
    // This shares B's counter, which is not read again.
    engine::Button& third = MakeButton(canvas, "C", 0, 0, 100, 100, b);
    EXPECT_EQ(ui.GraphicsInDrawOrder().back(), graphicOf(third));
}

TEST_F(UiRouting, AClickNeedsTheFingerToLiftOverTheButtonAndShowsThePressedTint) {
    int a = 0;
    engine::Button& button = MakeButton(canvas, "A", 100, 100, 200, 100, a);
    engine::Image& image = *button.gameObject().GetComponent<engine::Image>();
    image.color = {1, 0.5f, 1, 1};
    EXPECT_EQ(image.drawColor(), image.color);

    EXPECT_TRUE(ui.PointerDown(1, {150, 150}));
    EXPECT_TRUE(button.pressed());
    const Color p = button.pressedColor;
    // The tint multiplies the image's own colour, so its green of 0.5 halves the tint's green. The
    // colour field itself stays as it was, and lifting the finger brings it back.
    EXPECT_EQ(image.drawColor(), (Color{p.r, p.g * 0.5f, p.b, p.a}));
    // Moves off before lifting. The button gets its normal look back but no click.
    ui.PointerMove(1, {600, 600});
    ui.PointerUp(1, {600, 600});
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(image.drawColor(), image.color);

    // Slid off and back on: still a click.
    ui.PointerDown(2, {150, 150});
    ui.PointerMove(2, {600, 600});
    ui.PointerMove(2, {160, 160});
    ui.PointerUp(2, {160, 160});
    EXPECT_EQ(a, 1);

    // Switched off while held: no click.
    ui.PointerDown(3, {150, 150});
    // The button is checked again on release, so having been enabled at the press is not enough.
    button.interactable = false;
    ui.PointerUp(3, {150, 150});
    EXPECT_EQ(a, 1);
}

TEST_F(UiRouting, TheTintGoesToTheTargetGraphicWhereverItIs) {
    int a = 0;
    engine::Button& button = MakeButton(canvas, "A", 100, 100, 200, 100, a);
    engine::Image& frame = MakeImage(canvas, "Frame", 0, 0, 10, 10);
    engine::Image& own = *button.gameObject().GetComponent<engine::Image>();
    button.SetTargetGraphic(&frame);
    button.pressedColor = {0, 1, 0, 1};
    // The point is outside the small frame. The button's own image takes the press while the frame
    // shows the tint.
    ui.PointerDown(1, {150, 150});
    EXPECT_EQ(frame.drawColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(own.drawColor(), Color::White());
    ui.PointerUp(1, {150, 150});
    EXPECT_EQ(frame.drawColor(), Color::White());
    EXPECT_EQ(a, 1);
}

TEST_F(UiRouting, ATapOnAGraphicInsideAButtonReachesTheButton) {
    int a = 0;
    engine::Button& button = MakeButton(canvas, "A", 100, 100, 200, 100, a);
    MakeImage(button.gameObject(), "Icon", 0, 0, 50, 50);  // at the button's top-left corner
    // The icon spans 100 to 150 both ways and is on top here. It has no button of its own, so the
    // tap passes up to its parent's.
    ui.Tap({110, 110});
    EXPECT_EQ(a, 1);
}

TEST_F(UiRouting, RealFingersComeThroughInputAndTheInterfaceClaimsThem) {
    int a = 0;
    MakeButton(canvas, "A", 100, 100, 200, 100, a);
    engine::Input& input = engine::Input::Of(world);
    input.SetMouseActsAsFinger(false);
    // Covers the whole screen, so it would get the finger if the interface did not claim it first.
    input.touchAreas().AddDragArea("Look", [] { return engine::Rect{0, 0, 1280, 720}; });

    input.FingerDown(1, {150, 150});
    // Press and release are both queued before the first frame. They are still handled in separate
    // frames, so even a very quick tap shows as a press before it clicks.
    input.FingerUp(1, {150, 150});
    Frame();
    EXPECT_EQ(a, 0);  // clicks on release, a frame later
    EXPECT_FALSE(input.touchAreas().HasFinger("Look"));
    Frame();
    EXPECT_EQ(a, 1);

    input.FingerDown(2, {900, 500});  // empty screen: the drag area takes it
    Frame();
    EXPECT_TRUE(input.touchAreas().HasFinger("Look"));
    EXPECT_EQ(a, 1);
}

TEST_F(UiRouting, TapObjectTapsTheCentreOfAnObjectByPathAndNamesWhatIsWrong) {
    int a = 0;
    MakeButton(canvas, "A", 100, 100, 200, 100, a);
    world.CreateObject("Loose", &canvas.transform());

    auto tapped = ui.TapObject("Canvas/A");
    // Stops here on failure, because value() below needs a successful result.
    ASSERT_TRUE(tapped.ok()) << tapped.error();
    EXPECT_EQ(tapped.value(), (Vec2{200, 150}));
    EXPECT_EQ(a, 1);

    EXPECT_EQ(ui.TapObject("Canvas/Nope").error(), "no active object at \"Canvas/Nope\"");
    EXPECT_EQ(ui.TapObject("Canvas/Loose").error(), "object \"Canvas/Loose\" has no RectTransform");
}

TEST_F(UiRouting, ButtonListenersRunInOrderAndMayRemoveThemselves) {
    int a = 0;
    engine::Button& button = MakeButton(canvas, "A", 0, 0, 100, 100, a);
    std::vector<int> order;
    // Declared ahead of the listener and captured by reference, because the id is known only once
    // AddListener has returned.
    std::size_t once = 0;
    once = button.onClick.AddListener([&] {
        order.push_back(1);
        button.onClick.RemoveListener(once);
    });
    button.onClick.AddListener([&] { order.push_back(2); });
    ui.Tap({50, 50});
    ui.Tap({50, 50});
    // Removing the first listener during the call must not make the same click skip the second
    // one. The counter from MakeButton is a further listener and sees both taps.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(a, 2);
}

} // namespace
