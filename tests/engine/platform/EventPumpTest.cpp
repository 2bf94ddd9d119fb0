// SDL events into input and host actions, with hand-made events (no window needed).
#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"

using Action = engine::EventPump::Action;
using engine::Key;
using engine::Vec2;

namespace {

// Members are built in the order written, which matters here: input is looked up in world, and
// pump is then made around input. Tests hand SDL events straight to Handle and never touch SDL's
// own queue.
struct PumpFixture : ::testing::Test {
    test_support::InstalledWorld world;
    engine::Input& input = engine::Input::Of(world);
    engine::EventPump pump{input};

    // Tests call this after handing over their events and before reading input, so that Down, Up
    // and touch phases are read for the frame that took those events in.
    void Frame() { world.Tick(1.0 / 60); }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // Here x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
    // The default touch id stands for a real touch device; passing SDL_MOUSE_TOUCHID marks a touch
    // that SDL made from the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Motion and button events use different members of the SDL_Event union, so the position has
    // to go into the one that matches the type. The button argument has no effect on a motion
    // event.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
};

} // namespace

TEST_F(PumpFixture, KeysReachInputAndRepeatsAreDropped) {
    EXPECT_EQ(pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_w)), Action::None);
    // The third argument marks this as the repeat SDL sends while a key stays held.
    pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_w, 1));
    pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::LeftShift));
    EXPECT_GT(input.GetAxisRaw("Vertical"), 0);
    pump.Handle(KeyEvent(SDL_KEYUP, SDLK_w));
    Frame();
    // In the frame that takes the release, GetKeyUp is already true and GetKey already false.
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.GetKey(Key::W));
}

TEST_F(PumpFixture, KeyTable) {
    // Several codes may share one key: the phone's back button gives Escape, and the keypad's
    // Enter gives Return. Caps Lock stands for the codes with no key of their own, which give
    // None.
    const struct {
        SDL_Keycode code;
        Key key;
    } cases[] = {{SDLK_a, Key::A},         {SDLK_z, Key::Z},          {SDLK_0, Key::Alpha0},   {SDLK_9, Key::Alpha9},
                 {SDLK_F1, Key::F1},       {SDLK_F12, Key::F12},      {SDLK_SPACE, Key::Space}, {SDLK_ESCAPE, Key::Escape},
                 {SDLK_AC_BACK, Key::Escape}, {SDLK_KP_ENTER, Key::Return}, {SDLK_UP, Key::UpArrow}, {SDLK_RALT, Key::RightAlt},
                 {SDLK_CAPSLOCK, Key::None}};
    for (const auto& c : cases) EXPECT_EQ(engine::KeyFromSdl(c.code), c.key) << SDL_GetKeyName(c.code);
}

TEST_F(PumpFixture, FullscreenKeysAndQuitGoToTheHost) {
    EXPECT_EQ(pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_F11)), Action::ToggleFullscreen);
    EXPECT_EQ(pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT)), Action::ToggleFullscreen);
    // Return asks for fullscreen only together with Alt; alone it stays an ordinary key and the
    // host gets None.
    EXPECT_EQ(pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_RETURN)), Action::None);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(pump.Handle(quit), Action::Quit);
    quit.type = SDL_APP_TERMINATING;  // a phone ending the app
    EXPECT_EQ(pump.Handle(quit), Action::Quit);
    EXPECT_EQ(pump.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), Action::Resize);
}

TEST_F(PumpFixture, PauseOnceWhenFocusGoesOrTheWindowHidesAndResumeWhenBoth) {
    // Losing focus and being minimised are separate causes of a pause, and an action comes back
    // only when the combined state changes. Restoring the window removes one cause while focus is
    // still missing, so Resume has to wait for FOCUS_GAINED.
    EXPECT_EQ(pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)), Action::Pause);
    EXPECT_EQ(pump.Handle(Window(SDL_WINDOWEVENT_MINIMIZED)), Action::None) << "already paused";
    EXPECT_EQ(pump.Handle(Window(SDL_WINDOWEVENT_RESTORED)), Action::None) << "still without focus";
    EXPECT_EQ(pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED)), Action::Resume);
    EXPECT_EQ(pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED)), Action::None);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_EQ(pump.Handle(background), Action::Pause);
    background.type = SDL_APP_DIDENTERFOREGROUND;
    EXPECT_EQ(pump.Handle(background), Action::Resume);
    EXPECT_FALSE(pump.paused());
}

TEST_F(PumpFixture, MouseInWindowPointsBecomesDrawablePixels) {
    // The drawable size comes first, then the window size. The scale is 2560 / 1280 = 2, so the
    // last event at (110, 60) must read as (220, 120).
    pump.SetSizes({2560, 1440}, {1280, 720});  // a high-density screen
    input.SetMouseActsAsFinger(false);
    pump.Handle(Mouse(SDL_MOUSEMOTION, 100, 50));
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 110, 60, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_EQ(input.mousePosition(), Vec2(220, 120));
    // SDL numbers the right button 3, while input counts left as 0 and right as 1.
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetButtonDown("Fire2"));
}

TEST_F(PumpFixture, FingersBecomePixelsAndMadeUpDuplicatesAreDropped) {
    pump.SetSizes({1000, 500}, {1000, 500});
    input.SetMouseActsAsFinger(false);
    // In pixels this is 0.25 * 1000 = 250 across and 0.5 * 500 = 250 down.
    pump.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    pump.Handle(Finger(SDL_FINGERDOWN, 5, 0.9f, 0.1f, SDL_MOUSE_TOUCHID));                 // SDL's copy of a click
    Frame();
    // An assertion that ends the test, since GetTouch(0) below needs a touch to exist.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(250, 250));
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FALSE(input.GetMouseButton(0));
    // The id need not equal SDL's 77; it only has to be non-negative and stay the same while the
    // finger is down.
    const int id = input.GetTouch(0).fingerId;
    EXPECT_GE(id, 0) << "never the mouse's finger id";

    pump.Handle(Finger(SDL_FINGERMOTION, 77, 0.3f, 0.5f));
    Frame();
    EXPECT_EQ(input.GetTouch(0).fingerId, id);
    // The finger moved by (0.3 - 0.25) * 1000 = 50 pixels across since the last frame.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(50, 0));
    pump.Handle(Finger(SDL_FINGERUP, 77, 0.3f, 0.5f));
    Frame();
    // A lifted finger is still listed for the frame that takes its release, so index 0 remains
    // valid here.
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
}
