// The gameplay screen's play controls as the real scene lays them out: finger-sized on phones and
// tablets, clear of notches and of each other; and the looks of the fire and scope buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlayControls.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/ui/ShootingButton.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace game {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

// Loads the real content and the Game_Play scene afresh for each test, then runs 60 frames, one
// second, so that start code has finished before a test looks at anything.
struct PlayScreen : ::testing::Test {
    engine::MemoryStore store;
    test_support::InstalledWorld world;
    engine::UiSystem& ui = engine::UiSystem::Of(world);

    PlayScreen() {
        RegisterAllComponents();
        // The mode and the level slot are chosen before the scene loads, because the scene's start
        // code runs within the frames ticked by this constructor.
        store.SetInt("Mode", 1);
        GlobalScripts::CurrLevelIndex = 0;
        // Each content error becomes its own failure. ADD_FAILURE does not stop the constructor,
        // so a broken asset is reported together with whatever it breaks later.
        for (const std::string& e : LoadGameContent(world, kContent)) ADD_FAILURE() << e;
        Services::Install(world, store, nullptr, nullptr);
        world.LoadSceneNow("Game_Play");
        Frames(60);
    }
    // A destructor's body runs before the members are destroyed, so the services are uninstalled
    // while the world and the store they were given still exist.
    ~PlayScreen() override { Services::Uninstall(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
    }
    engine::Rect ScreenRect(const char* path) {
        engine::GameObject* o = world.FindIncludingInactive(path);
        // An ASSERT needs a function returning void, so a missing object is recorded as a failure
        // here and an empty rect is returned to let the test carry on.
        EXPECT_TRUE(o) << path;
        return o ? o->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
    }
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    // A hundredth of a pixel of slack on each side absorbs float rounding when a control sits
    // exactly on the safe area's edge.
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rects that merely share an edge do not overlap: spans 0 to 10
    // and 10 to 20 count as apart.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

struct Screen {
    const char* name;
    engine::Vec2 pixels;
    // Pixels per inch, needed to turn a control's size in pixels into millimetres under a finger.
    float dpi;
    engine::Screen::Insets insets;  // landscape: the notch on one side, the home bar below
};

// Landscape screens from 4:3 to 21:9, the densest of each kind.
const Screen kScreens[] = {
    {"phone 19.5:9", {2532, 1170}, 460, {141, 0, 141, 63}},
    {"small phone 19.5:9", {2340, 1080}, 476, {132, 0, 132, 63}},
    {"phone 16:9", {1920, 1080}, 445, {}},
    {"phone 21:9", {2520, 1080}, 449, {110, 0, 110, 0}},
    {"tablet 4:3", {2048, 1536}, 264, {0, 0, 0, 40}},
    {"small tablet 4:3", {1024, 768}, 163, {}},
};

// What a finger presses, and what else sits at the screen's edges.
const char* const kTouchControls[] = {"Controls/PauseButton", "ShootingControls/FireButton", "ShootingControls/ScopeButton",
                                      "ShootingControls/ReloadButton", "ShootingControls/ZoomSlider"};
// Marks where the touch controls end and the edge labels begin in the test's list of placed rects.
// With five controls, index 5 is the first label.
constexpr size_t kTouchCount = std::size(kTouchControls);
const char* const kEdgeLabels[] = {"Controls/Timer", "Controls/KillCounter", "ShootingControls/ScopeOverlay/ZoomGauge"};

TEST_F(PlayScreen, TouchControlsAreNineMillimetresAndEverythingAtTheEdgesStaysInTheSafeAreaApart) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        world.screen().SetSize(screen.pixels);
        world.screen().SetSafeInsets(screen.insets);
        const engine::Rect safe = world.screen().safeArea();
        // An inch is 25.4 mm. At 460 dpi a pixel is about 0.055 mm, so 9 mm takes 163 pixels; at
        // 163 dpi 58 pixels are enough.
        const float mmPerPixel = 25.4f / screen.dpi;
        // Filled with the touch controls first and the labels after them. The name lookup in the
        // pair loop relies on that order.
        std::vector<engine::Rect> placed;
        for (const char* path : kTouchControls) {
            const engine::Rect r = ScreenRect(path);
            EXPECT_GE(r.width * mmPerPixel, 9.0f) << path;
            EXPECT_GE(r.height * mmPerPixel, 9.0f) << path;
            EXPECT_TRUE(Inside(r, safe)) << path;
            placed.push_back(r);
        }
        // Labels are not pressed, so they have no minimum size, but they must stay in the safe
        // area and clear of the controls.
        for (const char* path : kEdgeLabels) {
            EXPECT_TRUE(Inside(ScreenRect(path), safe)) << path;
            placed.push_back(ScreenRect(path));
        }
        // Starting j after i visits each pair once and never compares a rect with itself: 8 rects
        // give 28 pairs per screen.
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const char* a = i < kTouchCount ? kTouchControls[i] : kEdgeLabels[i - kTouchCount];
                const char* b = j < kTouchCount ? kTouchControls[j] : kEdgeLabels[j - kTouchCount];
                EXPECT_FALSE(Overlap(placed[i], placed[j])) << a << " and " << b;
            }
    }
}

TEST_F(PlayScreen, SafeInsetsMoveEdgeControlsInwardAndLeaveTheLookAreaOnTheWholeScreen) {
    world.screen().SetSize({2532, 1170});
    // Both rects are copied before the insets are set, so they serve as the baseline for the
    // shifts measured below.
    const engine::Rect fire = ScreenRect("ShootingControls/FireButton");
    const engine::Rect pause = ScreenRect("Controls/PauseButton");
    world.screen().SetSafeInsets({141, 0, 141, 63});
    // The fire button moves left by the side inset of 141 and up by the bottom inset of 63; y
    // grows downwards, so up means a smaller y. The pause button keeps its y because the inset
    // above is 0.
    EXPECT_NEAR(ScreenRect("ShootingControls/FireButton").x, fire.x - 141, 0.5f);
    EXPECT_NEAR(ScreenRect("ShootingControls/FireButton").y, fire.y - 63, 0.5f);
    EXPECT_NEAR(ScreenRect("Controls/PauseButton").x, pause.x - 141, 0.5f);
    EXPECT_NEAR(ScreenRect("Controls/PauseButton").y, pause.y, 0.5f);
    const engine::Rect look = ScreenRect("ShootingControls/Look");
    EXPECT_EQ(look, (engine::Rect{0, 0, 2532, 1170})) << "the look drag works up to the screen's edges";
    // Insets of 2000 on both sides add up to 4000 on a screen 2532 wide, so a plain subtraction
    // would give a width of -1468.
    world.screen().SetSafeInsets({2000, 0, 2000, 0});  // nonsense insets leave an empty area, never a negative one
    EXPECT_GE(world.screen().safeArea().width, 0);
}

TEST_F(PlayScreen, AnUprightScreenAsksToBeTurnedAndTakesEveryTapUntilItIs) {
    engine::GameObject* panel = world.FindIncludingInactive("RotateCanvas/Panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeSelf());
    world.screen().SetSize({1080, 2340});  // a phone held upright
    // The panel reacts to the new size during a tick, so a frame must run between resizing and
    // checking.
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    // The pointer and the keyboard reach a button by separate routes. SelectableAt covers the
    // first and focused() the second, and the panel has to block both.
    EXPECT_EQ(ui.SelectableAt(ScreenRect("Canvas/ObjectivePanel/OkButton").center()), nullptr) << "the briefing's OK is covered";
    EXPECT_EQ(ui.focused(), nullptr) << "nor can a key reach it";
    world.screen().SetSize({2340, 1080});  // turned
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NE(ui.SelectableAt(ScreenRect("Canvas/ObjectivePanel/OkButton").center()), nullptr);
}

TEST_F(PlayScreen, HoldingTabShowsTheCursorSoAClickPressesTheButtonUnderIt) {
    // Dismissing the briefing starts play. The 120 frames give the level two seconds to settle,
    // and the asserts below confirm that it is in play with the mouse captured before anything is
    // clicked.
    ASSERT_TRUE(ui.TapObject("Canvas/ObjectivePanel/OkButton"));
    Frames(120);
    Gun* gun = Gun::instance.get();
    GamePlay_UI_Handler* screen = GamePlay_UI_Handler::instance.get();
    FPSController* view = FPSController::instance.get();
    ASSERT_TRUE(gun && screen && view && screen->InPlay());
    engine::Input& input = engine::Input::Of(world);
    ASSERT_TRUE(input.mouseCaptured());
    const engine::Vec2 pause = ScreenRect("Controls/PauseButton").center();
    // Moves first so that the press lands on the target, and keeps press and release in separate
    // frames so that a tick sees the button held down.
    const auto click = [&](const engine::Vec2& at) {
        input.MouseMove(at);
        input.MouseButtonDown(0);
        Frames(1);
        input.MouseButtonUp(0);
        Frames(2);
    };

    click(pause);
    EXPECT_FALSE(screen->Paused()) << "captured, the mouse points at nothing";
    EXPECT_NE(gun->gunState, Gun::Ready) << "and its click is a shot";
    // Four seconds let the shot's cycle finish. The gun must be Ready again, or the later checks
    // that nothing was fired would prove nothing.
    Frames(60 * 4);
    ASSERT_EQ(gun->gunState, Gun::Ready);

    input.KeyDown(GamePlayControls::kFreeCursorKey);
    Frames(2);
    EXPECT_FALSE(input.mouseCaptured()) << "the cursor shows while Tab is held";
    // A drag over the view still turns it, as a finger's does.
    const engine::Quat before = view->FPSCamera->transform().rotation();
    // The drag starts at the middle of the screen, over the view and away from the controls at the
    // edges.
    const engine::Vec2 middle = world.screen().size() * 0.5f;
    input.MouseMove(middle);
    input.MouseButtonDown(0);
    Frames(1);
    // Ten steps of 8 pixels, one per frame, make an 80 pixel drag that arrives as continuous
    // movement instead of one jump.
    for (int i = 1; i <= 10; ++i) {
        input.MouseMove(middle + engine::Vec2{8.0f * static_cast<float>(i), 0});
        Frames(1);
    }
    input.MouseButtonUp(0);
    Frames(10);
    EXPECT_GT(engine::math::Angle(before, view->FPSCamera->transform().rotation()), 1.0f) << "the drag turned the view";
    EXPECT_EQ(gun->gunState, Gun::Ready) << "and fired nothing";

    click(pause);
    EXPECT_TRUE(screen->Paused()) << "the click landed on the pause button";
    EXPECT_EQ(gun->gunState, Gun::Ready);
    // Tab is released and the pause ended before capture is checked, so neither can still be
    // holding the cursor free.
    input.KeyUp(GamePlayControls::kFreeCursorKey);
    screen->OnTapResume();
    Frames(2);
    EXPECT_TRUE(input.mouseCaptured()) << "Tab let go: back to the captured mouse in play";
}

TEST_F(PlayScreen, FireAndScopeButtonsShowPressedActiveAndDisabled) {
    ASSERT_TRUE(ui.TapObject("Canvas/ObjectivePanel/OkButton"));
    Frames(120);
    Gun* gun = Gun::instance.get();
    ASSERT_TRUE(gun);
    auto* fire = world.Find("ShootingControls/FireButton")->GetComponent<ShootingButton>();
    auto* scope = world.Find("ShootingControls/ScopeButton")->GetComponent<ShootingButton>();
    ASSERT_TRUE(fire && scope);
    EXPECT_EQ(fire->look(), ShootingButton::Look::Normal);
    EXPECT_EQ(scope->look(), ShootingButton::Look::Normal);
    // A copy of the resting colour, to be compared with the plate once the button is disabled.
    const engine::Color normal = fire->plate->color;

    engine::Input& input = engine::Input::Of(world);
    input.FingerDown(1, ScreenRect("ShootingControls/ScopeButton").center());
    Frames(1);
    // Read while the finger is still down, because the pressed look belongs to the touch and not
    // to what the touch sets off.
    EXPECT_EQ(scope->look(), ShootingButton::Look::Pressed) << "a finger on it";
    input.FingerUp(1, ScreenRect("ShootingControls/ScopeButton").center());
    // Half a second for the scope to come up. The active look is expected after the finger has
    // gone, so it must follow the gun's state.
    Frames(30);
    ASSERT_TRUE(gun->Zooming) << "the press raised the scope";
    EXPECT_EQ(scope->look(), ShootingButton::Look::Active);
    EXPECT_EQ(scope->plate->color, scope->activeColor);

    input.FingerDown(2, ScreenRect("ShootingControls/FireButton").center());
    Frames(1);
    input.FingerUp(2, ScreenRect("ShootingControls/FireButton").center());
    // The shot has left the gun out of Ready, and the fire button has to show that without being
    // touched again.
    Frames(1);
    EXPECT_NE(gun->gunState, Gun::Ready) << "the press fired";
    EXPECT_EQ(fire->look(), ShootingButton::Look::Disabled) << "no shot until the bolt is worked";
    EXPECT_LT(fire->icon->color.a, 0.5f);
    EXPECT_NE(fire->plate->color, normal);
    // Four seconds cover the whole cycle after a shot. The look must then return by itself, with
    // the icon back at full alpha.
    Frames(60 * 4);
    EXPECT_EQ(gun->gunState, Gun::Ready);
    EXPECT_EQ(fire->look(), ShootingButton::Look::Normal);
    EXPECT_EQ(fire->icon->color.a, 1.0f);

    // The bullet camera's picture has no play controls, crosshair or hint over it; they come back with the view.
    auto* controls = world.Find("ShootingControls")->GetComponent<engine::Canvas>();
    engine::GameObject* hintObject = world.FindIncludingInactive("Canvas/Gameplay");
    ASSERT_TRUE(hintObject);
    // The hint, the crosshair and the canvas must be showing before the bullet camera starts,
    // otherwise the checks that they are hidden would pass without anything having been hidden.
    hintObject->SetActive(true);  // a shot fired while the level's first hint is still up
    auto* hint = hintObject->GetComponent<engine::Text>();
    Frames(1);
    ASSERT_TRUE(hint && hint->enabled());
    auto* crosshair = world.Find("Controls/CrossHair")->GetComponent<engine::Image>();
    ASSERT_TRUE(crosshair && crosshair->enabled());
    ASSERT_TRUE(AS_ActionCamera::instance);
    AS_ActionCamera::instance->ActionBullet(1);  // one real second of the action camera
    Frames(1);
    // The checks read the components' enabled flags and not whether the objects are active: the
    // objects stay in the scene and only their drawing is switched off.
    EXPECT_FALSE(controls->enabled());
    EXPECT_FALSE(hint->enabled());
    EXPECT_FALSE(crosshair->enabled());
    EXPECT_TRUE(world.Find("ShootingControls/FireButton")) << "hidden, not removed";
    // 90 frames are a second and a half, longer than the one second asked of the action camera, so
    // it has ended by the time the enabled flags are read again.
    Frames(90);
    EXPECT_FALSE(AS_ActionCamera::instance->InAction);
    EXPECT_TRUE(controls->enabled());
    EXPECT_TRUE(hint->enabled());
    EXPECT_TRUE(crosshair->enabled());
}

TEST_F(PlayScreen, TheReloadButtonReloadsAndTheScopeIsLitOnlyWhileItsPictureShows) {
    ASSERT_TRUE(ui.TapObject("Canvas/ObjectivePanel/OkButton"));
    Frames(120);
    Gun* gun = Gun::instance.get();
    ASSERT_TRUE(gun);
    auto* reload = world.Find("ShootingControls/ReloadButton")->GetComponent<ShootingButton>();
    auto* scope = world.Find("ShootingControls/ScopeButton")->GetComponent<ShootingButton>();
    ASSERT_TRUE(reload && scope);
    // The scope's picture on screen. The scope button's lit look needs both this object active and
    // the gun's Zooming flag, and the end of the test separates the two.
    engine::GameObject& picture = gun->crossHairOwnUse->gameObject();
    engine::Input& input = engine::Input::Of(world);
    // Holds the finger down for one frame before lifting it, so that a tick sees the touch. Each
    // control gets its own finger number.
    auto tap = [&](const char* path, int finger) {
        input.FingerDown(finger, ScreenRect(path).center());
        Frames(1);
        input.FingerUp(finger, ScreenRect(path).center());
        Frames(1);
    };

    // Scope up, one shot: the bolt is worked with the scope's picture still up, and the button
    // stays lit with it; reload waits for the bolt.
    tap("ShootingControls/ScopeButton", 1);
    Frames(30);
    ASSERT_TRUE(gun->Zooming && picture.activeInHierarchy());
    EXPECT_EQ(scope->look(), ShootingButton::Look::Active);
    tap("ShootingControls/FireButton", 2);
    ASSERT_NE(gun->gunState, Gun::Ready) << "the press fired";
    // Steps one frame at a time so as to stop at the start of the bolt stage, which a fixed wait
    // could overshoot. The limit of 120 frames keeps a gun that never gets there from hanging the
    // test; the assert below then fails.
    for (int frame = 0; frame < 120 && gun->gunState != Gun::Bolt; ++frame) Frames(1);  // the rifle cools down first
    ASSERT_EQ(gun->gunState, Gun::Bolt);
    EXPECT_TRUE(picture.activeInHierarchy()) << "the bolt keeps the view in the scope";
    EXPECT_EQ(scope->look(), ShootingButton::Look::Active);
    EXPECT_EQ(reload->look(), ShootingButton::Look::Disabled);
    tap("ShootingControls/ReloadButton", 3);
    EXPECT_NE(gun->gunState, Gun::Reloading) << "no reload in the middle of the bolt";
    Frames(60 * 2);
    // Ready two seconds later, with the clip still short, shows that the tap during the bolt was
    // dropped and not saved up for afterwards.
    ASSERT_EQ(gun->gunState, Gun::Ready);
    // The clip must be short of its size here, or the full magazine checked at the end would say
    // nothing about the reload.
    ASSERT_LT(gun->Clip, gun->ClipSize);

    // A finger on the reload button: pressed, then the reload runs (the scope comes down, its
    // picture goes, its button goes dark), then a full magazine.
    input.FingerDown(3, ScreenRect("ShootingControls/ReloadButton").center());
    Frames(1);
    // Checked before the finger lifts. Two frames after it does, the look must have passed from
    // Pressed to Active, now because the reload is running.
    EXPECT_EQ(reload->look(), ShootingButton::Look::Pressed);
    input.FingerUp(3, ScreenRect("ShootingControls/ReloadButton").center());
    Frames(2);
    EXPECT_EQ(gun->gunState, Gun::Reloading);
    EXPECT_EQ(reload->look(), ShootingButton::Look::Active);
    EXPECT_FALSE(gun->Zooming);
    EXPECT_NE(scope->look(), ShootingButton::Look::Active);
    Frames(60 * 3);
    EXPECT_EQ(gun->gunState, Gun::Ready);
    // The chambered round is counted separately from the clip, so the sum is compared and not Clip
    // alone.
    EXPECT_EQ(gun->Clip + gun->AmmoIn, gun->ClipSize) << "a full magazine, one of it chambered";
    EXPECT_EQ(reload->look(), ShootingButton::Look::Normal);

    // The zoom flag up while the scope's picture is hidden (as under the bullet camera): not lit.
    gun->Zooming = true;
    // With the flag set by hand and the picture hidden, only one of the two conditions for the lit
    // look holds, so the button must fall back to Normal.
    picture.SetActive(false);
    Frames(1);
    EXPECT_EQ(scope->look(), ShootingButton::Look::Normal);
}

} // namespace
} // namespace game
