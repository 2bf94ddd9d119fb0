#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Key;
using engine::PadButton;

// A panel of three buttons (Resume above Restart, Home right of Restart) over a play button that
// the panel covers, and a fire button beside it that keys must never focus.
struct UiFocus : UiFixture {
    int resume = 0, restart = 0, home = 0, play = 0, fire = 0;
    engine::Input& input = engine::Input::Of(world);
    engine::Button& playButton = MakeButton(canvas, "Play", 500, 300, 100, 60, play);
    engine::GameObject& panel = MakeRect(canvas, "Panel", 300, 100, 680, 500);
    engine::Button& resumeButton = MakeButton(panel, "Resume", 240, 80, 200, 70, resume);
    engine::Button& restartButton = MakeButton(panel, "Restart", 240, 200, 200, 70, restart);
    engine::Button& homeButton = MakeButton(panel, "Home", 460, 200, 200, 70, home);
    engine::Button& fireButton = MakeButton(canvas, "Fire", 1100, 550, 150, 150, fire);

    UiFocus() {
        panel.AddComponent<engine::Image>();  // covers the play button
        fireButton.navigable = false;
    }
    void Press(Key key) {
        input.KeyDown(key);
        input.KeyUp(key);
        Frame();
        Frame();
    }
    void Press(PadButton button) {
        input.PadButtonDown(button);
        input.PadButtonUp(button);
        Frame();
        Frame();
    }
};

TEST_F(UiFocus, EnterPressesThePanelsFirstButtonAndArrowsMoveTheFocus) {
    EXPECT_EQ(ui.focused(), &resumeButton);
    const std::vector<engine::Selectable*> candidates = ui.FocusCandidates();
    EXPECT_EQ(candidates.size(), 3u) << "neither the covered play button nor the fire button";
    Press(Key::Return);
    EXPECT_EQ(resume, 1);

    Press(Key::DownArrow);
    EXPECT_EQ(ui.focused(), &restartButton);
    Press(Key::RightArrow);
    EXPECT_EQ(ui.focused(), &homeButton);
    Press(Key::RightArrow);  // nothing further right: stays
    EXPECT_EQ(ui.focused(), &homeButton);
    Press(Key::Space);
    EXPECT_EQ(home, 1);
    Press(Key::UpArrow);  // up from Home: Resume lies up and to the left, the only one above
    EXPECT_EQ(ui.focused(), &resumeButton);
    EXPECT_EQ(restart + play + fire, 0);
}

TEST_F(UiFocus, APadsDPadAndAWorkTheSameAndAHiddenFocusMovesOn) {
    Press(PadButton::DPadDown);
    Press(PadButton::A);
    EXPECT_EQ(restart, 1);
    restartButton.gameObject().SetActive(false);  // focused control gone: the first candidate takes over
    EXPECT_EQ(ui.focused(), &resumeButton);
    resumeButton.interactable = false;
    EXPECT_EQ(ui.focused(), &homeButton);

    ui.Focus(homeButton);  // given to a control, the focus stays there
    EXPECT_EQ(ui.focused(), &homeButton);
    ui.Focus(playButton);  // covered by the panel: no candidate, so the first candidate has it
    EXPECT_EQ(ui.focused(), &homeButton);

    panel.SetActive(false);  // the panel closes: only the play button is left, and Enter presses it
    Press(Key::Return);
    EXPECT_EQ(play, 1);
    playButton.gameObject().SetActive(false);
    EXPECT_EQ(ui.focused(), nullptr) << "a play screen with only finger controls has no focus";
    Press(Key::Return);
    EXPECT_EQ(fire, 0);
}

// A settings row: a horizontal slider above a vertical one, and a button below both.
TEST_F(UiFocus, ArrowsAlongAFocusedSlidersAxisStepItsValueAndAcrossItMoveTheFocus) {
    panel.SetActive(false);
    playButton.gameObject().SetActive(false);
    auto slider = [this](const char* name, float x, float y, float w, float h, engine::Slider::Direction way) -> engine::Slider& {
        engine::GameObject& o = MakeImage(canvas, name, x, y, w, h).gameObject();
        auto& s = o.AddComponent<engine::Slider>();
        s.direction = way;
        s.SetWholeNumbers(true);
        s.SetMaxValue(300);
        s.SetMinValue(25);
        s.SetValue(100);
        return s;
    };
    engine::Slider& look = slider("Look", 400, 100, 400, 30, engine::Slider::Direction::LeftToRight);
    engine::Slider& tall = slider("Tall", 400, 200, 30, 200, engine::Slider::Direction::BottomToTop);
    int done = 0;
    engine::Button& doneButton = MakeButton(canvas, "Done", 400, 450, 200, 70, done);
    EXPECT_EQ(look.KeyStep(), 28) << "a tenth of 25..300, whole";

    ASSERT_EQ(ui.focused(), &look);
    Press(Key::RightArrow);
    EXPECT_EQ(look.value(), 128);
    for (int i = 0; i < 4; ++i) Press(Key::LeftArrow);  // 100, 72, 44, then held at the minimum
    EXPECT_EQ(look.value(), 25);
    EXPECT_EQ(ui.focused(), &look) << "a push along the axis never moves the focus";
    Press(Key::DownArrow);
    EXPECT_EQ(ui.focused(), &tall);
    Press(PadButton::DPadUp);  // along a vertical slider's axis: up raises it
    EXPECT_EQ(tall.value(), 128);
    EXPECT_EQ(ui.focused(), &tall);
    Press(Key::RightArrow);  // across its axis: the focus goes on, to the button that lies that way
    EXPECT_EQ(ui.focused(), &doneButton);
    EXPECT_EQ(tall.value(), 128);
    Press(Key::Return);
    EXPECT_EQ(done, 1);
    look.interactable = false;  // a disabled slider takes no key
    EXPECT_FALSE(look.Step({1, 0}));
    EXPECT_EQ(look.value(), 25);
}

TEST_F(UiFocus, APressGivesTheFocusToTheControlItWorkedUnlessItsClickGivesItOn) {
    ASSERT_EQ(ui.focused(), &resumeButton);
    const auto tap = [this](engine::Button& b) { ui.Tap(*ui.ScreenCentre(b.gameObject())); };
    tap(homeButton);
    EXPECT_EQ(home, 1);
    EXPECT_EQ(ui.focused(), &homeButton) << "the frame follows the mouse";
    Press(Key::Return);
    EXPECT_EQ(home, 2) << "Enter does again what the click did";
    tap(fireButton);
    EXPECT_EQ(fire, 1);
    EXPECT_EQ(ui.focused(), &homeButton) << "a play control never takes the focus";
    restartButton.onClick.AddListener([this] { ui.Focus(resumeButton); });  // opens a panel on its likeliest choice
    tap(restartButton);
    EXPECT_EQ(restart, 1);
    EXPECT_EQ(ui.focused(), &resumeButton);
}

} // namespace
