/*
 * Exercises the slider through three ways in: pointer calls on the UiSystem, fingers fed to Input,
 * and its own setters. A listener added by the fixture records the values it is told about, so the
 * tests can compare the whole sequence of notifications as well as the final value. The remaining
 * tests cover how the direction maps a point to a value and how the fill and handle rects follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

namespace {

using engine::Slider;

// Members are built in the order they are declared, so MakeSlider runs before changes exists. It
// may register the listener but must not change the value, since that would push into a vector not
// yet constructed.
struct SliderTest : UiFixture {
    // A 200 x 20 slider at (100, 300): x 100..300 on screen.
    Slider& slider = MakeSlider();
    std::vector<float> changes;

    Slider& MakeSlider() {
        engine::GameObject& o = MakeRect(canvas, "Zoom", 100, 300, 200, 20);
        o.AddComponent<engine::Image>();
        Slider& s = o.AddComponent<Slider>();
        s.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        return s;
    }
};

TEST_F(SliderTest, DraggingChangesTheValueAndCallsTheListenerOncePerChange) {
    // The value starts at 0, which fits the new range and is whole already, so neither setter
    // calls the listener.
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    ui.PointerDown(1, {100, 310});  // at the minimum: the value stays 0
    EXPECT_TRUE(changes.empty());
    ui.PointerMove(1, {200, 310});  // half way: 5
    ui.PointerMove(1, {204, 310});  // 5.2 rounds to 5: no change
    ui.PointerMove(1, {224, 500});  // 6.2 -> 6, the finger may leave the rect
    ui.PointerMove(1, {900, 500});  // past the end: 10
    // Still clamped to 10, so there is no second call for the maximum.
    ui.PointerMove(1, {950, 500});
    ui.PointerUp(1, {950, 500});
    ui.PointerMove(1, {100, 310});  // lifted: no longer dragging
    EXPECT_EQ(changes, (std::vector<float>{5, 6, 10}));
    EXPECT_EQ(slider.value(), 10);
}

TEST_F(SliderTest, RealFingersDragThroughInput) {
    engine::Input& input = engine::Input::Of(world);
    input.SetMouseActsAsFinger(false);
    input.FingerDown(4, {150, 305});
    // Input hands its events over during the tick, so the press and the move each get a frame. The
    // press alone already sets (150 - 100) / 200 = 0.25.
    Frame();
    input.FingerMove(4, {250, 305});
    Frame();
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f}));
}

TEST_F(SliderTest, SettersClampRoundAndNotifyOnlyRealChanges) {
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7);  // clamped to 1
    slider.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(slider.value(), 0.25f);
    slider.SetMaxValue(4);  // value stays 0.25: no call
    slider.SetWholeNumbers(true);  // 0.25 rounds to 0
    slider.SetValue(2.6f);  // 3
    slider.SetMaxValue(2);  // pulls the value down to 2
    // The 0.25 is missing because it was set without notifying, and the repeated 0.5 appears once.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1, 0, 3, 2}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
}

TEST_F(SliderTest, EachDirectionPutsTheMaximumAtItsEnd) {
    struct Case {
        Slider::Direction direction;
        engine::Vec2 point;
        float value;
    };
    // The rect is x 100..300, y 300..320 on screen; a 25 % point along each direction.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {150, 310}, 0.25f},
        {Slider::Direction::RightToLeft, {150, 310}, 0.75f},
        {Slider::Direction::BottomToTop, {200, 315}, 0.25f},
        {Slider::Direction::TopToBottom, {200, 315}, 0.75f},
    };
    // The slider keeps its value between cases. Neighbouring cases expect different values, so a
    // press that did nothing would fail.
    for (const Case& c : cases) {
        slider.direction = c.direction;
        ui.PointerDown(1, c.point);
        ui.PointerUp(1, c.point);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << static_cast<int>(c.direction);
    }
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    auto& fill = *MakeRect(slider.gameObject(), "Fill", 0, 0, 0, 0).GetComponent<engine::RectTransform>();
    auto& handle = *MakeRect(slider.gameObject(), "Handle", 0, 0, 10, 20).GetComponent<engine::RectTransform>();
    // MakeRect pins widgets to the top-left corner; the fill has to stretch over its parent
    // instead, so that moving its anchors resizes it. At 0.4 it covers 80 of the 200 pixels.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.anchoredPosition = fill.sizeDelta = {0, 0};
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.SetValue(0.4f);
    EXPECT_FLOAT_EQ(fill.ScreenRect().width, 80);
    EXPECT_FLOAT_EQ(fill.ScreenRect().x, 100);
    EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.anchorMax.x, 0.4f);
    slider.direction = Slider::Direction::RightToLeft;
    // Filling from the right, half the value covers x 200 to 300.
    slider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(fill.ScreenRect().x, 200);
    EXPECT_FLOAT_EQ(fill.ScreenRect().width, 100);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresFingers) {
    slider.interactable = false;
    ui.PointerDown(1, {250, 310});
    ui.PointerMove(1, {280, 310});
    ui.PointerUp(1, {280, 310});
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(slider.value(), 0);
}

} // namespace
