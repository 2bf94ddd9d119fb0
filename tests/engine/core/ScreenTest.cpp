// The world's screen as the host sets it.
#include <gtest/gtest.h>

#include "engine/core/World.h"

using engine::Rect;
using engine::Screen;
using engine::ScreenOrientation;
using engine::Vec2;

TEST(Screen, TheOrientationFollowsTheSizeAndSizesOfNothingAreIgnored) {
    struct Case {
        Vec2 set;
        Vec2 size;
        ScreenOrientation orientation;
    };
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}, ScreenOrientation::Landscape},
        {{1080, 2400}, {1080, 2400}, ScreenOrientation::Portrait},
        {{800, 800}, {800, 800}, ScreenOrientation::Landscape},  // square counts as landscape
        {{0, 600}, {800, 800}, ScreenOrientation::Landscape},    // a minimised window: kept as it was
        {{-5, -5}, {800, 800}, ScreenOrientation::Landscape},
    };
    engine::World world;
    Screen& screen = world.screen();
    EXPECT_EQ(screen.size(), Screen::kDefaultSize);
    for (const Case& c : cases) {
        screen.SetSize(c.set);
        EXPECT_EQ(screen.size(), c.size) << c.set.x << "x" << c.set.y;
        EXPECT_EQ(screen.orientation(), c.orientation) << c.set.x << "x" << c.set.y;
    }
}

TEST(Screen, TheSafeAreaIsWhatTheInsetsLeaveAndKeepsThemThroughAResize) {
    Screen screen;
    screen.SetSize({2400, 1080});
    EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 2400, 1080}));
    screen.SetSafeInsets({100, 0, 40, 60});  // a notch on the left, a home bar below
    EXPECT_EQ(screen.safeArea(), (Rect{100, 0, 2260, 1020}));
    screen.SetSize({1200, 540});  // the window shrank: the same insets
    EXPECT_EQ(screen.safeArea(), (Rect{100, 0, 1060, 480}));
    screen.SetSafeInsets({2000, -5, 2000, 0});  // nonsense insets: empty, never negative
    EXPECT_EQ(screen.safeArea(), (Rect{1200, 0, 0, 540}));
    screen.SetDensity(2.75f);
    screen.SetDensity(0);
    EXPECT_FLOAT_EQ(screen.density(), 2.75f);
}
