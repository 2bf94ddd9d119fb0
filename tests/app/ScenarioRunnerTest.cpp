/*
 * Runs small scenarios, mostly JSON written in the tests, against the real content and checks what
 * comes back: the exit code, the message and the stream of events. Exit code 2 stands for a
 * scenario that can't be used and 1 for one that ran and failed, and the tables pair each bad
 * input with the text its message must hold. The event tests send the stream to a temporary file
 * named after the process, then read it back line by line. The determinism test runs each scenario
 * in a forked child, because the game's statics outlive a run within one process.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "app/ScenarioRunner.h"

namespace app {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

// The options come by value and their content folder is always replaced, so callers set only what
// they test. Broken JSON would throw from the parse here before the runner saw it, which is why
// that case goes through a file instead. "test.json" is the name the messages are expected to
// carry.
ScenarioResult RunInline(const char* scenarioJson, ScenarioOptions options = {}) {
    options.contentDir = kContent;
    return RunScenario(Json::parse(scenarioJson), "test.json", options);
}

// Each part is looked for by itself, so their order in the message is free, and every missing part
// is reported rather than just the first.
void ExpectMentions(const std::string& message, std::initializer_list<const char*> parts) {
    for (const char* part : parts) EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
}

// ---- Malformed scenarios: exit code 2, the message names what is wrong ----------------------

TEST(ScenarioErrors, UnknownStepsChecksKeysAndValuesAreNamed) {
    struct Case {
        const char* scenario;
        std::initializer_list<const char*> mentions;
    };
    // The initializer lists refer to arrays that live as long as `cases`. A copy of a Case would
    // still point to those arrays, so don't return or keep one beyond this scope. Steps are
    // counted from 1: in the first row the bad step is the second, hence "step 2".
    const Case cases[] = {
        {R"({"scene": "Game_Play", "steps": [{"frames": 1}, {"fire": 1}]})", {"step 2", "{\"fire\":1}", "names no step", "wait_until"}},
        {R"({"scene": "Game_Play", "steps": [{"expect": {"actve": {"Canvas": true}}}]})", {"step 1", "unknown check \"actve\"", "active"}},
        {R"({"scene": "Game_Play", "steps": [{"wait": 1, "timeout": 2}]})", {"step 1", "\"wait\" takes no option \"timeout\""}},
        {R"({"scene": "Game_Play", "steps": [{"wait": "long"}]})", {"step 1", "wait: expected a number", "\"long\""}},
        {R"({"scene": "Game_Play", "steps": [], "globals": {"Score": 3}})", {"globals: unknown field \"Score\"", "CurrLevelIndex"}},
        {R"({"scene": "Game_Play", "steps": [], "store": {"Mode": "one"}})", {"store.Mode: expected an integer"}},
        {R"({"scene": "Game_Play", "steps": [], "speed": 2})", {"unknown key \"speed\""}},
        {R"({"steps": []})", {"missing \"scene\""}},
        {R"({"scene": "Game_Ply", "steps": []})", {"no scene named \"Game_Ply\""}},
        {R"({"scene": "Game_Play", "steps": [], "fps": 0})", {"fps: expected 1..1000"}},
        {R"({"scene": "Game_Play", "steps": [{"frames": 2}, {"expect": {"text": {"Controls/Timer": 3}}}]})", {"step 2", "Controls/Timer: expected a string"}},
        {R"({"scene": "Game_Play", "steps": [{"frames": 2}, {"restart": "Main_Menu"}]})", {"step 2", "restart: no scene named \"Main_Menu\""}},
    };
    for (const Case& c : cases) {
        const ScenarioResult result = RunInline(c.scenario);
        EXPECT_EQ(result.exitCode, 2) << c.scenario << "\n" << result.message;
        ExpectMentions(result.message, c.mentions);
        ExpectMentions(result.message, {"test.json"});
    }
}

TEST(ScenarioErrors, AFileThatIsNotJsonIsNamed) {
    // The process id keeps test processes running side by side from using the same file.
    const auto file = std::filesystem::temp_directory_path() / ("broken-scenario-" + std::to_string(getpid()) + ".json");
    // The stream is a temporary, so it's flushed and closed at the end of this statement, before
    // the runner opens the file.
    std::ofstream(file) << "{\"scene\": ";
    ScenarioOptions options;
    options.contentDir = kContent;
    const ScenarioResult result = RunScenarioFile(file, options);
    std::filesystem::remove(file);
    EXPECT_EQ(result.exitCode, 2);
    ExpectMentions(result.message, {file.string().c_str(), "not valid JSON"});
}

// ---- Failures: exit code 1, the message names the step and what was seen -------------------

TEST(ScenarioFailures, AFailedExpectationNamesTheStepAndWhatWasSeen) {
    // The check is step 2 and comes after three frames. The message says "at frame 3", so the
    // check itself runs no frame.
    const ScenarioResult result = RunInline(R"({"store": {"Mode": 1}, "scene": "Game_Play", "steps": [
        {"frames": 3},
        {"expect": {"text": {"Canvas/ObjectivePanel/Title": "KILL"}}}]})");
    EXPECT_EQ(result.exitCode, 1);
    ExpectMentions(result.message, {"test.json: step 2", "\"Canvas/ObjectivePanel/Title\" reads \"KIL\"", "at frame 3"});
}

TEST(ScenarioFailures, EachCheckDescribesWhatItSaw) {
    struct Case {
        const char* condition;
        const char* seen;
    };
    // All rows are checked against the same state: mode 1, one frame into the scene. Changing the
    // setup below therefore changes what many rows see, such as the 60.0 s left on the timer or
    // the single scene load.
    const Case cases[] = {
        {R"({"event": "level_started_GP_Pause_0"})", "no analytics event \"level_started_GP_Pause_0\" (latest: \"level_started_Level_Started_0\")"},
        {R"({"event_count": {"level_started_Level_Started_0": 2}})", "seen 1 times, not 2"},
        {R"({"log": "level no.3"})", "no log line \"level no.3\""},
        {R"({"store": {"Unlocked": 1}})", "store key \"Unlocked\" is absent, not 1"},
        {R"({"store": {"Mode": 2}})", "store key \"Mode\" holds 1"},
        {R"({"store": {"Mode": null}})", "store key \"Mode\" holds 1"},
        {R"({"active": {"Canvas/PausePanel": true}})", "\"Canvas/PausePanel\" is inactive"},
        {R"({"active": {"Canvas/PausePanel/ResumeButton": true}})", "is active itself but under an inactive parent"},
        {R"({"active": {"Canvas/Nothing": false}})", "no object \"Canvas/Nothing\" in scene \"Game_Play\""},
        {R"({"exists": {"Canvas/PausePanel": false}})", "\"Canvas/PausePanel\" is still in the scene"},
        {R"({"exists": {"Canvas/Nothing": true}})", "no object \"Canvas/Nothing\" in scene \"Game_Play\""},
        {R"({"text": {"Canvas/PausePanel": "x"}})", "\"Canvas/PausePanel\" has no Text"},
        {R"({"color": {"Controls/Timer": [1, 0, 0]}})", "\"Controls/Timer\" is coloured [1.0,1.0,1.0,1.0]"},
        {R"({"fill": {"Canvas/LoadingPanel/Bar": 1}})", "is filled to 0.0"},
        {R"({"scene": "MainMenu"})", "the active scene is \"Game_Play\""},
        {R"({"scene_loads": 2})", "1 scene loads so far"},
        {R"({"time_scale": 0.001})", "the time scale is 1.0"},
        {R"({"audio_paused": true})", "audio is not paused"},
        {R"({"fog": false})", "the fog is on"},
        {R"({"global": {"GameStarted": true}})", "GameStarted is false"},
        {R"({"time_left": 59})", "the level timer has 60.0 s left"},
    };
    for (const Case& c : cases) {
        // The condition is spliced in unquoted, as JSON. The tail closes, in turn, the step, the
        // list of steps and the scenario.
        const std::string scenario = std::string(R"({"store": {"Mode": 1}, "scene": "Game_Play", "steps": [{"frames": 1}, {"expect": )") +
                                     c.condition + "}]}";
        const ScenarioResult result = RunInline(scenario.c_str());
        EXPECT_EQ(result.exitCode, 1) << c.condition << "\n" << result.message;
        ExpectMentions(result.message, {c.seen});
    }
}

TEST(ScenarioFailures, WaitUntilTimesOutWithTheLastThingSeen) {
    // No "fps" is given and the timeout shows up at frame 30, so 0.5 s is 30 frames at the default
    // rate of 60 a second.
    const ScenarioResult result = RunInline(R"({"scene": "Game_Play", "steps": [
        {"wait_until": {"active": {"Canvas/SuccessPanel": true}}, "timeout": 0.5}]})");
    EXPECT_EQ(result.exitCode, 1);
    ExpectMentions(result.message, {"step 1", "timed out after 0.5 s", "\"Canvas/SuccessPanel\" is inactive", "at frame 30"});
}

TEST(ScenarioFailures, TapsReachOnlyActiveInteractableWidgetsThatAreOnTop) {
    struct Case {
        const char* steps;
        const char* seen;
    };
    // The last row needs the pause panel open without a tap on the button, so it calls the
    // operation directly. The button is active by then, but the panel lies over its centre and
    // takes the tap.
    const Case cases[] = {
        {R"([{"frames": 1}, {"tap": "Controls/PauseButton"}])", "\"Controls/PauseButton\" is inactive"},
        {R"([{"tap": "Canvas/ObjectivePanel/Nope"}])", "no object \"Canvas/ObjectivePanel/Nope\""},
        {R"([{"tap": "Canvas/ObjectivePanel/Title"}])", "is not a control"},
        {R"([{"tap": "GameController"}])", "\"GameController\" has no RectTransform"},
        {R"([{"frames": 1}, {"tap": "Canvas/ObjectivePanel/OkButton"}, {"call": "OnTapPause"}, {"tap": "Controls/PauseButton"}])",
         "a tap at the centre of \"Controls/PauseButton\" reaches \"/Canvas/PausePanel\""},
    };
    for (const Case& c : cases) {
        const std::string scenario = std::string(R"({"scene": "Game_Play", "steps": )") + c.steps + "}";
        const ScenarioResult result = RunInline(scenario.c_str());
        EXPECT_EQ(result.exitCode, 1) << c.steps << "\n" << result.message;
        ExpectMentions(result.message, {c.seen});
    }
}

// ---- The event stream -------------------------------------------------------------------------

std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    // An empty or half-written line would throw from the parse and fail the test, so reading the
    // file also checks that each line is complete JSON.
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

TEST(ScenarioEvents, EveryEventLogLineSceneLoadAndStoreWriteIsOneStampedLine) {
    const auto file = std::filesystem::temp_directory_path() / ("events-" + std::to_string(getpid()) + ".jsonl");
    ScenarioOptions options;
    options.eventsFile = file;
    // "Unlocked" starts at 0, so the win has a change to write: the one store line expected below
    // takes it to 1.
    const ScenarioResult result = RunInline(R"({"store": {"Mode": 1, "Unlocked": 0}, "scene": "Game_Play", "steps": [
        {"frames": 2}, {"tap": "Canvas/ObjectivePanel/OkButton"}, {"target_death": 1}, {"wait": 3.1}]})", options);
    ASSERT_TRUE(result.passed()) << result.message;
    const auto lines = ReadLines(file);
    std::filesystem::remove(file);
    ASSERT_FALSE(lines.empty());
    // The whole object is compared, so an extra key on this line fails too. The scene load is
    // stamped with frame 0, before any frame has run.
    EXPECT_EQ(lines.front(), (Json{{"frame", 0}, {"game_time", 0.0}, {"real_time", 0.0}, {"kind", "scene"}, {"scene", "Game_Play"}}));
    std::map<std::string, int> kinds;
    for (const Json& line : lines) {
        ++kinds[line.at("kind").get<std::string>()];
        EXPECT_TRUE(line.at("frame").is_number_integer());
        EXPECT_TRUE(line.at("game_time").is_number());
        EXPECT_TRUE(line.at("real_time").is_number());
        // Works both ways: an analytics line must have the wall time, and a line of another kind
        // must not, since it would differ from run to run.
        EXPECT_EQ(line.contains("wall_time"), line["kind"] == "analytics") << line.dump();
    }
    // Looking up a kind that never came adds it with a count of 0, so a missing kind shows as a
    // wrong number.
    EXPECT_EQ(kinds["scene"], 1);
    EXPECT_EQ(kinds["analytics"], 2);  // the level start and its success
    EXPECT_EQ(kinds["log"], 6);        // three lines per analytics event; mode 1 writes no "level no."
    EXPECT_EQ(kinds["store"], 1);      // the unlock; the scenario's starting values are not writes
    const Json& unlock = *std::find_if(lines.begin(), lines.end(), [](const Json& l) { return l["kind"] == "store"; });
    EXPECT_EQ(unlock["key"], "Unlocked");
    EXPECT_EQ(unlock["value"], 1);
}

// ---- Restarting the game ----------------------------------------------------------------------

TEST(ScenarioRestart, TheGameStartsAgainWithItsStaticsAfreshOnTheSameSavedProgress) {
    const auto file = std::filesystem::temp_directory_path() / ("restart-events-" + std::to_string(getpid()) + ".jsonl");
    ScenarioOptions options;
    options.eventsFile = file;
    // The globals start away from their defaults so that the reset can be seen, while the coins
    // written before the restart must survive it. The expected two scene loads include the one
    // before the restart.
    const ScenarioResult result = RunInline(R"({"store": {"Mode": 1, "PrivacyPolicy": 1},
        "globals": {"CurrLevelIndex": 4, "g_no": 3, "follow.followChk": true, "totalEnemy": 2}, "scene": "Game_Play", "steps": [
        {"frames": 3}, {"store": {"Coins": 770}},
        {"restart": "MainMenu"}, {"frames": 2},
        {"expect": {"scene": "MainMenu", "scene_loads": 2, "global": {"g_no": 0, "follow.followChk": false, "totalEnemy": 0},
                    "store": {"Coins": 770, "Mode": 1}, "text": {"CashCanvas/TopBar/Cash": "$ 770"}}},
        {"tap": "MenuCanvas/MainPanel/PlayButton"},
        {"expect": {"store": {"Selection": 0}}}]})", options);
    // The file is read and removed ahead of the assertion, which leaves the test on failure, so a
    // failed run leaves nothing behind.
    const auto lines = ReadLines(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(result.passed()) << result.message;
    EXPECT_GE(result.frames, 5u);  // both runs' frames
    // The stream goes on through the restart: the new world's scene load and its writes are in it.
    std::vector<std::string> scenes;
    bool selectionWritten = false;
    for (const Json& line : lines) {
        if (line["kind"] == "scene") scenes.push_back(line["scene"]);
        // The kind is tested first because `operator[]` on a const Json must not be given a
        // missing key, and lines of other kinds aren't known to have "key".
        selectionWritten = selectionWritten || (line["kind"] == "store" && line["key"] == "Selection");
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Game_Play", "MainMenu"}));
    EXPECT_TRUE(selectionWritten);
}

// Returns the event hash of a run in its own process. 0 stands for no result: the pipe couldn't be
// made, the scenario failed, or the child ended without writing.
std::uint64_t HashInChild(const std::filesystem::path& scenario) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 0;
    const pid_t child = fork();
    if (child == 0) {
        // A fresh process, as each run of the game is: the game's statics start over.
        ScenarioOptions options;
        options.contentDir = kContent;
        const ScenarioResult result = RunScenarioFile(scenario, options);
        const std::uint64_t hash = result.passed() ? result.eventHash : 0;
        (void)!write(pipeEnds[1], &hash, sizeof hash);
        // Leaves without running exit handlers or returning into the test runner, which would
        // otherwise carry on with the remaining tests in the child as well.
        _exit(0);
    }
    // The parent must give up its writing end before it reads. While it held that end open, a
    // child that died without writing would leave the read waiting forever.
    close(pipeEnds[1]);
    std::uint64_t hash = 0;
    if (read(pipeEnds[0], &hash, sizeof hash) != sizeof hash) hash = 0;
    close(pipeEnds[0]);
    // Collects the finished child so that it doesn't stay behind as a zombie. Its status isn't
    // needed, since the pipe has already told the outcome.
    waitpid(child, nullptr, 0);
    return hash;
}

TEST(ScenarioDeterminism, TheSameScenarioGivesTheSameEventStreamTwice) {
    const auto scenario = kContent / "scenarios" / "time_up.json";
    const std::uint64_t first = HashInChild(scenario);
    const std::uint64_t second = HashInChild(scenario);
    // Has to come before the comparison: two failed runs would both give 0 and count as equal.
    ASSERT_NE(first, 0u) << "the scenario did not pass";
    EXPECT_EQ(first, second);
    // A different scenario must give a different hash, or a constant would pass the check above.
    EXPECT_NE(first, HashInChild(kContent / "scenarios" / "pause_resume.json"));
}

} // namespace
} // namespace app
