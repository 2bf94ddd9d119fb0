/*
 * Checks the typewriters that reveal a message letter by letter in a text widget: the two on the
 * objective screen, which choose their message by mode and level slot, and the separate AutoType.
 * Mode 1 uses the slot as the table index, while the second mode, also used when none is stored,
 * adds 15 to it. Tests therefore set the store and GlobalScripts::CurrLevelIndex before building
 * the scene, then step frames and compare the text shown so far. The objective screen's typing
 * also sets the world's time scale back to 1, so the tests hold time almost still beforehand to
 * see whether typing began.
 */
#include <gtest/gtest.h>

#include "game/state/GlobalScripts.h"
#include "game/ui/AutoType.h"
#include "game/ui/TypingText.h"
#include "game/ui/TypingText1.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

// The objective screen's two typewriters, each on its own text widget.
class Briefing : public ::testing::Test {
protected:
    void Open() {
        game.Build(R"([
          {"name": "Title", "components": [{"type": "Text", "enabled": false, "text": "placeholder"},
                                           {"type": "TypingText1", "DlgBar_Text": "/Title"}]},
          {"name": "Briefing", "components": [{"type": "Text"}, {"type": "TypingText", "DlgBar_Text": "/Briefing"}]}
        ])");
        // Set after the build and before the first frame. The odd value doubles as a marker: if it
        // is still there later, no typing has started.
        game.world.time().SetTimeScale(1e-7f);  // the level timer holds the world at creation
    }
    const engine::Text& text(const char* path) { return *game.Object(path).GetComponent<engine::Text>(); }

    test::TestGame game;
};

TEST_F(Briefing, WithoutAStoredModeSlotZeroTypesTheSecondModesFirstBriefingAndLogsItsIndex) {
    Open();
    game.Frames(1);
    EXPECT_FLOAT_EQ(game.world.time().timeScale(), 1);  // typing releases the world
    // The briefing has 85 characters, so at one letter per frame 200 frames are more than enough
    // to finish it.
    game.Frames(200);
    EXPECT_EQ(text("Title").text, "Leader of Gang is CALLING");
    EXPECT_EQ(text("Briefing").text, "We found that a small leader of the gang was hanging around with a cell fone.kill him");
    // With no stored mode, slot 0 becomes index 0 + 15 = 15, and the logged number is that index
    // and not the slot.
    EXPECT_EQ(game.log, std::vector<std::string>{"level no.15"});  // the briefing logs, the title does not
    EXPECT_EQ(game.Object("Briefing").GetComponent<TypingText>()->tempLevel, 15);
}

TEST_F(Briefing, ModeOneWritesNoIndexLine) {
    game.store.SetInt("Mode", 1);
    // Slot 14 is the last in the first mode's half of the table; one more would be index 15, where
    // the second mode begins.
    GlobalScripts::CurrLevelIndex = 14;
    Open();
    game.Frames(200);
    EXPECT_EQ(text("Title").text, "kill THE BOMBAR WITH A CELL PHONE");
    EXPECT_TRUE(game.log.empty());
}

TEST(SceneBriefing, ASceneWithItsOwnMessagesTypesTheSlotsEntryInEitherMode) {
    struct Case {
        int mode;
        int slot;
        const char* typed;
    };
    // Slot 2 gives the same entry in modes 1 and 2, so a scene's own list is indexed by the plain
    // slot without the shift of 15. Three messages occupy slots 0 to 2, so slot 3 leaves the
    // widget's text alone.
    for (const Case c : {Case{1, 2, "Two deer by the lake"}, Case{2, 2, "Two deer by the lake"}, Case{1, 3, "kept"}}) {
        test::TestGame game;
        game.store.SetInt("Mode", c.mode);
        GlobalScripts::CurrLevelIndex = c.slot;  // slot 3 is past the scene's messages: nothing is typed
        game.Build(R"([{"name": "Briefing", "components": [{"type": "Text", "text": "kept"},
            {"type": "TypingText", "DlgBar_Text": "/Briefing", "slotMessages": ["Zero", "One", "Two deer by the lake"]}]}])");
        // The longest text here has 20 letters, so 40 frames would also reveal any unwanted typing
        // after it.
        game.Frames(40);
        EXPECT_EQ(game.Object("Briefing").GetComponent<engine::Text>()->text, c.typed) << c.mode << " " << c.slot;
    }
}

TEST_F(Briefing, TypesOneLetterPerFrameKeepingEveryBlank) {
    GlobalScripts::CurrLevelIndex = 1;  // index 16: three leading and two trailing blanks
    Open();
    const std::string title = "   ROOF TOP SHOOTING  ";
    ASSERT_EQ(TypingText1::Titles()[16], title);
    // Building the scene types nothing; the placeholder goes with the first frame, which shows the
    // first blank.
    EXPECT_EQ(text("Title").text, "placeholder");
    // Runs three frames past the end to show that the finished text stays put. substr cuts an
    // overlong count to the string's length, so the expected value is then the whole title.
    for (std::size_t frame = 1; frame <= title.size() + 3; ++frame) {
        game.Frames(1);
        EXPECT_EQ(text("Title").text, title.substr(0, frame)) << "frame " << frame;
    }
    EXPECT_TRUE(game.Object("Title").GetComponent<engine::Text>()->enabled());
}

TEST_F(Briefing, PausingDuringTypingSlowsItAndResumingRestoresThePace) {
    game.store.SetInt("Mode", 1);
    Open();
    game.Frames(3);
    EXPECT_EQ(text("Title").text, "KIL");
    // A letter costs about 0.0001 s of game time, which is six paused frames of 1/60000 s, so the
    // 12 frames below add two letters. At normal speed one frame already exceeds that wait, which
    // gives one letter per frame.
    game.world.time().SetTimeScale(0.001f);  // paused: a frame is 1/60000 s of game time
    game.Frames(12);
    EXPECT_EQ(text("Title").text, "KILL ");  // one letter per six frames
    game.world.time().SetTimeScale(1);
    game.Frames(2);
    EXPECT_EQ(text("Title").text, "KILL TH");
}

TEST_F(Briefing, BothTablesHoldThirtyMessagesWithTheSharedBriefings) {
    const LevelMessages& briefings = TypingText::Briefings();
    const LevelMessages& titles = TypingText1::Titles();
    EXPECT_EQ(briefings[0], briefings[26]);
    EXPECT_EQ(briefings[9], briefings[29]);
    EXPECT_EQ(titles[0], "KILL THE SUICIDE BOMBER ");
    EXPECT_EQ(titles[4], " A TERRORIST CAPTURE A CIVILLIANS");
    EXPECT_EQ(titles[12], "SECRET AGENT AND  TERRORIST  MEETING");
    EXPECT_EQ(titles[29], "HACKER ASISTANCE");
    EXPECT_EQ(briefings[21], "Terrorist attacked on Bank and Capture civilians as hostage..Kill the Terrorists");
    // Two modes of 15 slots make the 30 entries, and none may be empty, since an empty message
    // would just blank the widget.
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_FALSE(briefings[i].empty()) << i;
        EXPECT_FALSE(titles[i].empty()) << i;
    }
}

TEST_F(Briefing, AnIndexOutsideTheTableTypesNothing) {
    // 15 + 15 = 30 is one past the last index, 29. The index is still logged, but the widget and
    // the time scale must stay untouched.
    GlobalScripts::CurrLevelIndex = 15;  // mode 2: index 30
    Open();
    game.Frames(5);
    EXPECT_EQ(text("Title").text, "placeholder");
    EXPECT_FLOAT_EQ(game.world.time().timeScale(), 1e-7f);
    EXPECT_EQ(game.log, std::vector<std::string>{"level no.30"});
}

TEST_F(Briefing, AnEmptyMessageClearsAndEnablesTheWidgetAndEndsAfterOneWait) {
    GlobalScripts::CurrLevelIndex = 15;  // index 30: the start step types nothing of its own
    game.Build(R"([{"name": "Line", "components": [{"type": "Text", "enabled": false, "text": "x"}]}])");
    engine::GameObject& holder = game.world.CreateObject("Typer");
    // The holder is inactive while the component is added, so its start code cannot run before
    // DlgBar_Text has been set.
    holder.SetActive(false);
    auto& typer = holder.AddComponent<TypingText>();
    typer.DlgBar_Text = game.Object("Line").GetComponent<engine::Text>();
    holder.SetActive(true);
    game.Frames(1);
    // Slowed again after the start frame, so that the return to 1 can only come from the
    // ShowDlgBar call that follows.
    game.world.time().SetTimeScale(1e-7f);
    typer.ShowDlgBar("");
    EXPECT_FLOAT_EQ(game.world.time().timeScale(), 1);
    EXPECT_EQ(text("Line").text, "");
    EXPECT_TRUE(game.Object("Line").GetComponent<engine::Text>()->enabled());
    // Even an empty message starts a sequence, which waits once and is gone after the next frame.
    EXPECT_EQ(game.world.scheduler().runningSequences(), 1u);  // its one wait
    game.Frames(1);
    EXPECT_EQ(game.world.scheduler().runningSequences(), 0u);
    EXPECT_EQ(text("Line").text, "");
}

// ---- AutoType --------------------------------------------------------------------------------

class AutoTyping : public ::testing::Test {
protected:
    AutoType& Add(bool active = true) {
        game.Build(R"([{"name": "Line", "components": [{"type": "Text", "text": "old"}]}])");
        engine::GameObject& holder = game.world.CreateObject("Typer");
        // As in the test above, the component is set up on an inactive holder and begins its work
        // when the holder is activated.
        holder.SetActive(false);
        auto& typer = holder.AddComponent<AutoType>();
        typer.guiText = game.Object("Line").GetComponent<engine::Text>();
        typer.message1 = "GO!";
        holder.SetActive(active);
        return typer;
    }
    const std::string& line() { return game.Object("Line").GetComponent<engine::Text>()->text; }
    // Advances in frames of 10 ms. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product that comes out just under a whole number does not lose one.
    void Seconds(double seconds) { game.Frames(static_cast<int>(seconds * 100 + 0.5), 0.01); }

    test::TestGame game;
};

TEST_F(AutoTyping, WaitsItsStartTimeThenTypesALetterEachFramePlusPause) {
    AutoType& typer = Add();
    EXPECT_EQ(typer.message, "GO!");
    // Activation has already copied message1 into message and cleared the old text, before any
    // time has passed.
    EXPECT_EQ(line(), "");
    // The first letter comes at 0.5 s, so it is missing at 0.49 s and there at 0.51 s. Each
    // further letter takes a 0.01 s frame plus 0.2 s: still "G" at 0.71 s, "GO" at 0.73 s and
    // "GO!" at 0.95 s.
    Seconds(0.49);
    EXPECT_EQ(line(), "");
    Seconds(0.02);
    EXPECT_EQ(line(), "G");
    Seconds(0.20);  // one frame, then 0.2 s
    EXPECT_EQ(line(), "G");
    Seconds(0.02);
    EXPECT_EQ(line(), "GO");
    Seconds(0.22);
    EXPECT_EQ(line(), "GO!");
    Seconds(0.3);
    EXPECT_EQ(game.world.scheduler().runningSequences(), 0u);
}

TEST_F(AutoTyping, AppendsToWhatTheWidgetShows) {
    Add();
    Seconds(0.51);
    // Changes the widget behind the typer's back. The next letter lands after "xG", so the typer
    // extends the current text and does not rewrite it from a copy of its own.
    game.Object("Line").GetComponent<engine::Text>()->text = "xG";
    Seconds(0.22);
    EXPECT_EQ(line(), "xGO");
}

TEST_F(AutoTyping, DisablingEndsTheTypingAndEnablingStartsOverFromEmpty) {
    AutoType& typer = Add();
    Seconds(0.75);
    EXPECT_EQ(line(), "GO");
    typer.SetEnabled(false);
    Seconds(1);
    EXPECT_EQ(line(), "GO");
    // Enabling begins a new run: the text is cleared at once and the half-second start delay
    // applies again, so 0.51 s later only "G" is back.
    typer.SetEnabled(true);
    EXPECT_EQ(line(), "");
    Seconds(0.51);
    EXPECT_EQ(line(), "G");
}

} // namespace
} // namespace game
