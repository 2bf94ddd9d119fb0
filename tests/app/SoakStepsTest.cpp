// The long-run vocabulary: the growth check sees what a run left behind, and bad steps are load
// errors naming the field.
#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"

namespace app {
namespace {

// Runs short JSON scenarios and checks the exit code together with part of the message: 0 for a
// run whose expectations held, 1 for an expectation that failed, 2 for a scenario refused for a
// malformed step. RunSoak parses the text and hands it to RunScenario with the source tree's
// content folder. The message wording is tested too, so rewording an error means changing it here.
const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

ScenarioResult RunSoak(const char* json) {
    ScenarioOptions options;
    options.contentDir = kContent;
    return RunScenario(Json::parse(json), "soak.json", options);
}

TEST(SoakSteps, GrowthSeesWhatWasLeftPendingSinceTheMark) {
    // Dismissing the objective leaves the opening's delayed call pending for 1.5 s.
    const ScenarioResult grown = RunSoak(R"({"scene": "Game_Play", "store": {"Mode": 1}, "steps": [
        {"frames": 60}, {"mark": "before"}, {"tap": "Canvas/ObjectivePanel/OkButton"},
        {"expect": {"growth": {"since": "before", "calls": 0, "objects": 0}}}]})");
    // No frames step stands between the tap and the expectation, so the delayed call is still
    // waiting: one more than at the mark, against a limit of 0.
    EXPECT_EQ(grown.exitCode, 1) << grown.message;
    EXPECT_NE(grown.message.find("calls grew by 1 since \"before\""), std::string::npos) << grown.message;

    // The fixed seed is there to repeat the same 30 touches from run to run. Limits come both as a
    // bare number and as {"max": n}.
    const ScenarioResult flat = RunSoak(R"({"scene": "Game_Play", "store": {"Mode": 1}, "steps": [
        {"frames": 60}, {"mark": "before"}, {"touches": {"count": 30, "area": [0.1, 0.1, 0.6, 0.8], "seed": 4}},
        {"expect": {"growth": {"since": "before", "calls": {"max": 0}, "objects": 0, "sequences": {"max": 0}, "heap_mb": {"max": 2}}}}]})");
    EXPECT_EQ(flat.exitCode, 0) << flat.message;
}

TEST(SoakSteps, MalformedStepsAreLoadErrors) {
    const struct {
        const char* steps;
        const char* message;
    } cases[] = {
        {R"([{"touches": {"count": 5, "area": [0.5, 0, 0.2, 1]}}])", "touches.area: left must be below right"},
        {R"([{"touches": {"count": 5000}}])", "touches.count"},
        {R"([{"touches": {"count": 1, "speed": 2}}])", "touches: unknown key \"speed\""},
        {R"([{"expect": {"growth": {"objects": 0}}}])", "growth: needs \"since\""},
        {R"([{"expect": {"growth": {"since": "m", "leaks": 0}}}])", "growth: unknown key \"leaks\""},
    };
    for (const auto& c : cases) {
        const std::string scenario = std::string(R"({"scene": "Game_Play", "steps": )") + c.steps + "}";
        const ScenarioResult result = RunSoak(scenario.c_str());
        EXPECT_EQ(result.exitCode, 2) << c.steps;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    // A mark that was not set counts as a failed expectation (1), not as a malformed step (2) like
    // the cases above.
    const ScenarioResult noMark = RunSoak(R"({"scene": "Game_Play", "steps": [{"expect": {"growth": {"since": "never"}}}]})");
    EXPECT_EQ(noMark.exitCode, 1);
    EXPECT_NE(noMark.message.find("no mark named \"never\""), std::string::npos) << noMark.message;
}

} // namespace
} // namespace app
