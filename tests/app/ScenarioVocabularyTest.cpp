/*
 * Checks the steps and checks a scenario may use, both when they work and when they're refused.
 * The tests add their own steps to a common opening that brings level slot 1 into play, run the
 * whole and compare the exit code, the message and sometimes the frames or notes. Bad values must
 * be caught while loading, before any frame runs. Static fields set by one run are still set in
 * the next within the same process, so the order of rows and the steps that put a field back
 * matter. The memory test forks for this kind of separation, since a process's peak never falls.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ScenarioRunner.h"
#include "app/ScenarioVocabulary.h"
#include "game/GameContent.h"

namespace app {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

/// Level slot 1 of mode 1, in play: the objective panel dismissed.
constexpr const char* kInPlay = R"({"wait_until": {"active": {"Canvas/ObjectivePanel/OkButton": true}}, "timeout": 20},
    {"tap": "Canvas/ObjectivePanel/OkButton"}, {"wait": 1})";

// The opening is three steps long, so the first step a caller passes is step 4 in messages.
// `steps` is pasted into the JSON as it stands and may hold several steps parted by commas, but it
// must not be empty, or the list would end in a comma.
ScenarioResult RunSteps(const std::string& steps, ScenarioOptions options = {}) {
    options.contentDir = kContent;
    const std::string scenario = std::string(R"({"store": {"Mode": 1, "Unlocked": 1}, "globals": {"CurrLevelIndex": 1},
        "scene": "Game_Play", "steps": [)") + kInPlay + ", " + steps + "]}";
    return RunScenario(Json::parse(scenario), "test.json", options);
}

void ExpectMentions(const std::string& message, std::initializer_list<const char*> parts) {
    for (const char* part : parts) EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
}

// ---- Each step and check: a case that holds, and one that fails saying what was seen ---------

struct Case {
    // Shown through the trace of the loop below, so a failure tells which row it belongs to.
    const char* name;
    const char* setup;    // steps before the check (may be empty)
    const char* holds;    // a condition that holds after the setup
    const char* fails;    // a condition that does not
    const char* seen;     // what the failure message says was seen
};

TEST(ScenarioVocabulary, EachStepAndCheckPassesAndFailsNamingWhatItSaw) {
    // Each row's two conditions are judged against the same setup. For the distance row, the
    // target stands at [3, 4, 0], which is 5 from the origin: the value 5 holds, and the maximum
    // of 4 fails with "5.0 apart". For the position row, [1, 2, 3] and [1, 2, 4] are 1 apart, more
    // than the tolerance of 0.5.
    const Case cases[] = {
        {"set scene field", R"({"set": {"Level_01/Targets/Target_A:DamageManager.hp": 10}})",
         R"({"field": {"Level_01/Targets/Target_A:DamageManager.hp": 10}})",
         R"({"field": {"Level_01/Targets/Target_A:DamageManager.hp": {"max": 5}}})",
         "Level_01/Targets/Target_A:DamageManager.hp is 10, expected at most 5"},
        {"set first of type", R"({"set": {"Timer.time": 0.5}})", R"({"time_left": {"value": 0.5, "tolerance": 0.02}})",
         R"({"time_left": {"min": 10}})", "the level timer has 0.5"},
        {"flag forms", "", R"({"flag": {"totalEnemy": {"min": 1, "max": 2}, "CurrLevelIndex": {"not": 0}}})",
         R"({"flag": {"GlobalScripts.totalEnemy": {"not": 2}}})", "GlobalScripts.totalEnemy is 2, expected not 2"},
        {"enabled", R"({"set": {"Player/FPSCamera:Camera.enabled": false}})", R"({"enabled": {"Player/FPSCamera:Camera": false}})",
         R"({"enabled": {"Player/FPSCamera:Camera": true}})", "\"Player/FPSCamera:Camera\" is disabled"},
        {"move and position", R"({"move": {"object": "Level_01/Targets/Target_A", "to": [1, 2, 3]}})",
         R"({"position": {"Level_01/Targets/Target_A": [1, 2, 3]}})",
         R"({"position": {"Level_01/Targets/Target_A": {"value": [1, 2, 4], "tolerance": 0.5}}})",
         "\"Level_01/Targets/Target_A\" is at [1.0,2.0,3.0], expected [1.0,2.0,4.0] within 0.5"},
        {"position box", R"({"move": {"object": "Level_01/Targets/Target_A", "to": [1, 2, 3]}})",
         R"({"position": {"Level_01/Targets/Target_A": {"min": [0, 0, 0], "max": [2, 2, 4]}}})",
         R"({"position": {"Level_01/Targets/Target_A": {"not": [1, 2, 3]}}})", "expected farther than 0.001 from [1.0,2.0,3.0]"},
        {"distance", R"({"move": {"object": "Level_01/Targets/Target_A", "to": [3, 4, 0]}})",
         R"({"distance": {"between": ["Level_01/Targets/Target_A", [0, 0, 0]], "value": 5}})",
         R"({"distance": {"between": [[0, 0, 0], "Level_01/Targets/Target_A"], "max": 4}})",
         "[0.0,0.0,0.0] and \"Level_01/Targets/Target_A\" are 5.0 apart, expected at most 4.0"},
        {"animator", "", R"({"animator": {"Level_01/Targets/Civilian_1": {"Run": false, "Died": false}}})",
         R"({"animator": {"Level_01/Targets/Civilian_1": {"Fly": true}}})", "has no parameter \"Fly\" (parameters: "},
        {"physics step", "", R"({"physics_step": 0.02})", R"({"physics_step": {"not": 0.02, "tolerance": 1e-6}})",
         "the physics step is 0.0199"},
        {"time scale range", "", R"({"time_scale": {"min": 0.5, "max": 1}})", R"({"time_scale": {"max": 0.5}})",
         "the time scale is 1.0, expected at most 0.5"},
        {"text forms", "", R"({"text": {"Controls/Timer": {"matches": "^[0-9]+:[0-9]+$"}}})",
         R"({"text": {"Controls/Timer": {"contains": "9:99"}}})", "expected containing \"9:99\""},
        {"log forms", "", R"({"log": {"matches": "."}, "event": {"contains": "Level_Started"}})",
         R"({"log": {"contains": "no such line"}})", "no log line containing \"no such line\""},
        {"store step", R"({"store": {"Coins": 500, "Unlocked": null}})", R"({"store": {"Coins": {"min": 100}, "Unlocked": null}})",
         R"({"store": {"Coins": {"not": 500}}})", "store key \"Coins\" holds 500, expected not 500"},
        {"scroll", R"({"scroll": 1})", R"({"field": {"Gun.Zooming": true}})", R"({"field": {"Gun.Zooming": false}})", "Gun.Zooming is true"},
        {"key", R"({"key": "z"}, {"key": "v", "seconds": 0.2})", R"({"field": {"Gun.Offset": [1, -1]}})",
         R"({"field": {"Gun.Offset": [0, 0]}})", "Gun.Offset is [1.0,-1.0]"},
        {"look_at", R"({"look_at": [1000, 12, -30]})", R"({"field": {"FPSController.rotationX": {"min": 45}}})",
         R"({"field": {"FPSController.rotationX": {"max": 0}}})", "FPSController.rotationX is"},
        {"repeat", R"({"repeat": 3, "steps": [{"tap": "Controls/PauseButton"}, {"tap": "Canvas/PausePanel/ResumeButton"}]})",
         R"({"event_count": {"level_started_GP_Pause_1": 3}})", R"({"event_count": {"level_started_GP_Pause_1": {"max": 2}}})",
         "seen 3 times, not at most 2"},
        // Last: the statics it sets outlive the run (as they outlive scenes).
        {"set static and flag", R"({"set": {"follow.followChk": true, "DamageManager.isDead": true}})",
         R"({"flag": {"followChk": true, "isDead": true, "Gun.camDetachChk": false}})", R"({"flag": {"follow.followChk": false}})",
         "follow.followChk is true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comma is added only when there is a setup; with an empty one it would leave a hole
        // in the list, and the scenario wouldn't parse.
        const std::string setup = *c.setup ? std::string(c.setup) + ", " : std::string();
        // The holding and the failing condition get a run each, with the setup repeated, because a
        // failed check ends its run and neither should see what the other left in the world.
        const ScenarioResult pass = RunSteps(setup + R"({"expect": )" + c.holds + "}");
        EXPECT_EQ(pass.exitCode, 0) << pass.message;
        const ScenarioResult fail = RunSteps(setup + R"({"expect": )" + c.fails + "}");
        EXPECT_EQ(fail.exitCode, 1) << fail.message;
        ExpectMentions(fail.message, {c.seen});
    }
}

TEST(ScenarioVocabulary, AFailureInsideARepeatNamesTheNestedStepAndTheRound) {
    // The repeat is step 4 and the check is the second step inside it, hence "4.2". A round lasts
    // 30 frames, half a second at the default rate, so five rounds take up to 2.5 s off the level
    // timer and bring it below 88.4 on the way. The number of the round isn't pinned, only that
    // one is named.
    const ScenarioResult result = RunSteps(R"({"repeat": 5, "steps": [{"frames": 30}, {"expect": {"time_left": {"min": 88.4}}}]})");
    EXPECT_EQ(result.exitCode, 1);
    ExpectMentions(result.message, {"test.json: step 4.2 ", "the level timer has", "in round "});
}

TEST(ScenarioVocabulary, AScreenshotHeadlessIsSkippedWithANote) {
    const ScenarioResult result = RunSteps(R"({"screenshot": "never-written.png"})");
    ASSERT_TRUE(result.passed()) << result.message;
    // Asserted rather than expected, because the next line reads the first note.
    ASSERT_EQ(result.notes.size(), 1u);
    ExpectMentions(result.notes[0], {"\"never-written.png\" skipped", "headless"});
    // The name is relative, so this looks in the folder the tests run from.
    EXPECT_FALSE(std::filesystem::exists("never-written.png"));
}

TEST(ScenarioVocabulary, TraceWritesChosenFieldsEveryFrameWithoutChangingTheHash) {
    const auto file = std::filesystem::temp_directory_path() / ("trace-" + std::to_string(getpid()) + ".jsonl");
    ScenarioOptions options;
    options.eventsFile = file;
    options.trace = {"time_scale", "Timer.time", "follow.followChk"};
    // The flag is cleared first because it's static and an earlier run may have left it set. It's
    // false for two frames and true for the last one. The final step clears it after that frame,
    // so no trace line shows it and later runs don't inherit it.
    const char* steps = R"({"set": {"follow.followChk": false}}, {"frames": 2}, {"set": {"follow.followChk": true}}, {"frames": 1},
        {"set": {"follow.followChk": false}})";
    const ScenarioResult traced = RunSteps(steps, options);
    ASSERT_TRUE(traced.passed()) << traced.message;
    std::vector<Json> traces;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (Json entry = Json::parse(line); entry["kind"] == "trace") traces.push_back(entry);
    std::filesystem::remove(file);
    // One trace line a frame. It's an assertion because the lines below read the last entry and
    // the one before it.
    ASSERT_EQ(traces.size(), traced.frames);
    EXPECT_EQ(traces.back()["frame"], traced.frames);
    EXPECT_EQ(traces.back()["values"]["time_scale"], 1.0);
    // The last two entries lie on either side of the change, which shows that a value is read anew
    // each frame and belongs to the frame it's stamped with.
    EXPECT_EQ(traces[traces.size() - 2]["values"]["follow.followChk"], false);
    EXPECT_EQ(traces.back()["values"]["follow.followChk"], true);
    // The level timer counts down, so the later value is the smaller one.
    EXPECT_LT(traces.back()["values"]["Timer.time"].get<double>(), traces.front()["values"]["Timer.time"].get<double>());

    // The same steps without a trace must give the same hash: what is traced is for reading only
    // and must not count as part of the run's events.
    const ScenarioResult plain = RunSteps(steps);
    EXPECT_EQ(plain.eventHash, traced.eventHash);

    // Misspelt on purpose. An unknown field in the trace list is refused like a malformed
    // scenario, with exit code 2, instead of being left out of the lines.
    options.trace = {"Timer.tiem"};
    const ScenarioResult unknown = RunSteps(steps, options);
    EXPECT_EQ(unknown.exitCode, 2);
    ExpectMentions(unknown.message, {"trace", "Timer has no field \"tiem\""});
}

// Compares the README with the table the runner itself uses, so a newly registered step or check
// fails here until a row shows it.
TEST(ScenarioVocabulary, TheReadmeTablesShowEveryStepAndCheckWithAnExample) {
    // Both registrations must come before the names are read below, as the table is filled at run
    // time.
    game::RegisterAllComponents();
    RegisterScenarioVocabulary();
    std::ifstream in(std::filesystem::path(SNIPER_SOURCE_DIR) / "README.md");
    std::vector<std::string> rows;
    // Takes the table rows that open with a code span and keeps each one up to the end of its
    // first column, so a name mentioned only in the description doesn't count as an example. In a
    // row without that ending, `find` gives npos, adding 1 wraps it to 0, and the row becomes
    // empty and matches nothing.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("| `")) rows.push_back(line.substr(0, line.find("` |") + 1));  // the example column
    auto shown = [&rows](const std::string& example) {
        return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return row.find(example) != std::string::npos; });
    };
    // A step is searched for with its opening brace, as the first key of its object. The checks
    // below are searched for without one, since a check may stand after others in the same object.
    for (const std::string& step : ScenarioTable::Global().StepNames())
        EXPECT_TRUE(shown("{\"" + step + "\":")) << "no README row shows the step " << step;
    for (const std::string& check : ScenarioTable::Global().CheckNames())
        EXPECT_TRUE(shown("\"" + check + "\":")) << "no README row shows the check " << check;
}

// ---- Load errors: exit code 2 before the first frame, naming the step and the field ----------

TEST(ScenarioLoad, MalformedStepsUnknownFieldsAndOutOfRangeValuesStopTheRunBeforeItStarts) {
    struct LoadCase {
        const char* step;
        std::initializer_list<const char*> mentions;
    };
    // Several numbers are picked for how they would go wrong if they were cut down. 4294967297 is
    // 2^32 + 1, which would turn into 1 coin in 32 bits and pass unnoticed. 18446744073709551615
    // is 2^64 - 1, the largest unsigned 64-bit value, which would read as -1 if taken as signed.
    const LoadCase cases[] = {
        {R"({"set": {"Level_01/Targets/Target_A:DamageManager.hpp": 1}})", {"unknown field", "DamageManager has no field \"hpp\"", "hp"}},
        {R"({"set": {"NoSuchType.x": 1}})", {"no component type \"NoSuchType\""}},
        {R"({"set": {"DamageManager.hp": "ten"}})", {"DamageManager.hp: expected integer, got \"ten\""}},
        {R"({"set": {"isDead": 3}})", {"isDead: expected boolean, got 3"}},
        {R"({"set": {"Score": 3}})", {"unknown field \"Score\"", "follow.followChk"}},
        {R"({"expect": {"flag": {"DamageManager.hp": 1}}})", {"is a scene field"}},
        {R"({"expect": {"field": {"Gun.gunState": {"min": 2, "max": 1}}}})", {"\"min\" 2.0 is above \"max\" 1.0"}},
        {R"({"expect": {"time_scale": {"value": 1, "min": 0}}})", {"exclude each other"}},
        {R"({"expect": {"time_left": {"tolerance": 1}}})", {"expected \"value\", \"min\", \"max\" or \"not\""}},
        {R"({"expect": {"flag": {"totalEnemy": {"value": [1, 2], "tolerance": 0.2}}}})", {"totalEnemy.value: expected a number"}},
        {R"({"expect": {"text": {"Controls/Timer": {"matches": "("}}}})", {"is not a regular expression"}},
        {R"({"expect": {"text": {"Controls/Timer": {"matches": "a{4444444444444444444}"}}}})", {"more than 6 digits after '{'"}},
        {R"({"expect": {"text": {"Controls/Timer": {"matches": "a{1,99999999999999999999}"}}}})", {"more than 6 digits after ','"}},
        {R"({"expect": {"text": {"Controls/Timer": {"matches": "(a)\\88888888888888888888"}}}})", {"more than 6 digits after '\\'"}},
        {R"({"expect": {"position": {"Player": [1, 2]}}})", {"Player: expected [x, y, z]"}},
        {R"({"expect": {"distance": {"between": ["Player"], "max": 1}}})", {"distance: needs \"between\""}},
        {R"({"expect": {"enabled": {"Player/FPSCamera": false}}})", {"expected \"Object/Path:Type\""}},
        {R"({"expect": {"animator": {"Player": {"Run": "yes"}}}})", {"Player.Run: expected a number"}},
        {R"({"move": {"object": "Player"}})", {"move: needs \"object\" and \"to\""}},
        {R"({"look_at": [1, 2]})", {"look_at: expected [x, y, z] or an object path"}},
        {R"({"key": "Escap"})", {"unknown key \"Escap\""}},
        {R"({"press": "Fire9"})", {"unknown button or key \"Fire9\""}},
        {R"({"scroll": "up"})", {"scroll: expected a number"}},
        {R"({"screenshot": "shot.jpg"})", {"ending in .png"}},
        {R"({"call": "OnTapPaws"})", {"unknown screen operation \"OnTapPaws\""}},
        {R"({"repeat": 2, "steps": [{"frames": 1}, {"fly": 1}]})", {"step 5.2 {\"fly\":1}", "names no step"}},
        {R"({"repeat": 2})", {"repeat: needs \"steps\""}},
        // Times and counts that would hang the run or overflow.
        {R"({"wait": -1})", {"wait: expected seconds >= 0, got -1"}},
        {R"({"wait": 1e300})", {"more than one step may run"}},
        {R"({"wait_until": {"scene": "MainMenu"}, "timeout": 1e12})", {"timeout:", "more than one step may run"}},
        {R"({"hold": "Fire1", "seconds": 0})", {"hold.seconds: expected seconds > 0"}},
        {R"({"drag": {"from": [0, 0], "to": [1, 1], "seconds": -2}})", {"drag.seconds: expected seconds > 0"}},
        {R"({"frames": -5})", {"frames: expected 0..360000, got -5"}},
        {R"({"target_death": 4611686018427387904})", {"target_death: expected 1..1000, got 4611686018427387904"}},
        {R"({"repeat": 1000000000, "steps": []})", {"repeat: expected 0..1000000"}},
        {R"({"store": {"Coins": 4294967297}})", {"Coins: expected -2147483648..2147483647"}},
        {R"({"wait": 18446744073709551615})", {"more than one step may run"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.step);
        // The failing check first: a load error must stop the run before it gets there.
        const ScenarioResult result = RunSteps(std::string(R"({"expect": {"scene": "MainMenu"}}, )") + c.step);
        EXPECT_EQ(result.exitCode, 2) << result.message;
        // Not even the opening steps ran, although they come before the bad one: the whole list is
        // examined first.
        EXPECT_EQ(result.frames, 0u);
        ExpectMentions(result.message, c.mentions);
        ExpectMentions(result.message, {"test.json: step "});
    }
}

TEST(ScenarioLoad, TopLevelValuesOutOfRangeAreNamed) {
    struct TopCase {
        const char* scenario;
        const char* mention;
    };
    // 2147483648 is one more than the largest 32-bit integer, so it tests the exact edge of the
    // range. The last two rows show that "globals" wants the field's own type and takes static
    // fields only.
    const TopCase cases[] = {
        {R"({"scene": "Game_Play", "steps": [], "store": {"Coins": 2147483648}})", "store.Coins: expected -2147483648..2147483647"},
        {R"({"scene": "Game_Play", "steps": [], "seed": 18446744073709551615})", "seed: 18446744073709551615 is out of range"},
        {R"({"scene": "Game_Play", "steps": [], "globals": {"totalEnemy": true}})", "globals: totalEnemy: expected integer"},
        {R"({"scene": "Game_Play", "steps": [], "globals": {"Timer.time": 3}})", "is a scene field"},
    };
    for (const TopCase& c : cases) {
        // Calls the runner directly, because RunSteps writes its own store and globals, the very
        // values these rows need to choose.
        ScenarioOptions options;
        options.contentDir = kContent;
        const ScenarioResult result = RunScenario(Json::parse(c.scenario), "test.json", options);
        EXPECT_EQ(result.exitCode, 2) << c.scenario << "\n" << result.message;
        ExpectMentions(result.message, {c.mention});
    }
}

// ---- Long runs --------------------------------------------------------------------------------

/// Peak memory (KiB) of a fresh process that runs `rounds` rounds of pausing and resuming.
long PeakKibAfterTaps(int rounds) {
    // The peak is a high-water mark that never goes down, so each measurement needs a process of
    // its own; in a shared one, the second reading could never be lower than the first. -1 stands
    // for no result.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const ScenarioResult result = RunSteps(R"({"repeat": )" + std::to_string(rounds) +
                                               R"(, "steps": [{"tap": "Controls/PauseButton"}, {"tap": "Canvas/PausePanel/ResumeButton"}]})");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // A failed run may have stopped early and used little memory, so its peak is replaced by
        // -1 rather than passed on as a good figure.
        const long peak = result.passed() ? usage.ru_maxrss : -1;
        (void)!write(pipeEnds[1], &peak, sizeof peak);
        // Ends the child here, without exit handlers, so that it doesn't go on to run the rest of
        // the tests.
        _exit(0);
    }
    // Closed before the read, so that a child that ends without writing gives end of file, and so
    // -1, instead of a wait without end.
    close(pipeEnds[1]);
    long peak = -1;
    if (read(pipeEnds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return peak;
}

TEST(ScenarioLongRuns, TenThousandTapsRunInBoundedMemory) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // Peak memory there holds the sanitizer's quarantine of freed blocks (up to 256 MB) and says
    // nothing of what the run keeps; the soak scenario's heap check covers that build.
    GTEST_SKIP() << "peak memory is not a measure under AddressSanitizer";
#endif
#endif
    // The short run is the baseline: loading the content and the scene costs about the same in
    // both, so the difference comes from the 4000 extra rounds. At 700 bytes each, kept events
    // would add 2.8 million bytes, about 2730 KiB, which is over the limit of 2048. The record of
    // 8000 clicks at 100 bytes is about 780 KiB and stays under it.
    const long few = PeakKibAfterTaps(1000);
    const long many = PeakKibAfterTaps(5000);  // 10,000 taps, 20,000 frames
    // Both peaks must be real before they're subtracted: a -1 from the long run would make the
    // growth negative and pass the limit.
    ASSERT_GT(few, 0) << "the short run did not pass";
    ASSERT_GT(many, 0) << "the long run did not pass";
    // Keeping each round's events would cost about 700 bytes a round (some 3 MB here). The
    // allowance covers the null audio backend's record of plays (about 100 bytes a click).
    EXPECT_LT(many - few, 2048) << "peak memory grew from " << few << " KiB to " << many << " KiB";
}

} // namespace
} // namespace app
