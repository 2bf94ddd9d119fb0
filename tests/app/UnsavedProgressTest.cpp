// What a run does when its outputs cannot be kept: progress that will not be saved is shown on
// screen; an event stream or analytics file that could not be written fails a headless run.
#include <gtest/gtest.h>

#include <string>

#include "tests/InstalledWorld.h"
#include "app/ScenarioRunner.h"
#include "app/UnsavedProgressNotice.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Labels.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

// Covers two ways of losing output. The first test ticks a world by hand with a store whose
// failure reason is set midway, and reads the label texts to see when the notice comes and goes.
// The second runs a whole scenario with one output file at a time pointed at a device that refuses
// writes, and expects exit code 2 with the cause in the message.
const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

// A store that can be told its writes stopped reaching storage.
class FailingStore final : public engine::KeyValueStore {
public:
    // Changed by the test while the world runs. unsavedReason returns a view into this string, so
    // a view taken before an assignment must not be used after it.
    std::string reason;
    std::string_view unsavedReason() const override { return reason; }

protected:
    std::optional<int> Read(std::string_view) const override { return std::nullopt; }
    void Write(std::string_view, int) override {}
    void Erase(std::string_view) override {}
};

std::vector<std::string> LabelTexts(engine::World& world) {
    std::vector<std::string> texts;
    for (const engine::Label& label : engine::Labels::Of(world).items()) texts.push_back(label.text);
    return texts;
}

TEST(UnsavedProgressNotice, ShowsTheCauseOnScreenForTenSecondsFromWhenTheStoreSaysSo) {
    test_support::InstalledWorld world;
    engine::UiSystem::Of(world);
    engine::Labels::Of(world);
    FailingStore store;
    world.AddSystem<UnsavedProgressNotice>(world, store);
    const double frame = 1.0 / 60;

    // Two seconds without a reason must show nothing. They also prove that the notice's time runs
    // from the failure and not from the start of the world.
    for (int i = 0; i < 120; ++i) world.Tick(frame);
    EXPECT_TRUE(LabelTexts(world).empty());

    store.reason = "writing \"Coins\" = 600 failed (database or disk is full)";
    const std::vector<std::string> shown{UnsavedProgressNotice::TextFor(store.reason)};
    world.Tick(frame);
    EXPECT_EQ(LabelTexts(world), shown);
    EXPECT_NE(shown[0].find("PROGRESS WILL NOT BE SAVED"), std::string::npos);
    EXPECT_NE(shown[0].find("database or disk is full"), std::string::npos);

    // At ten seconds this is about 600 frames. The label must still be up after 597 more and gone
    // 6 later; the few frames either side absorb rounding and the tick that first showed it.
    const int framesUp = static_cast<int>(UnsavedProgressNotice::kSeconds / frame);
    for (int i = 0; i < framesUp - 3; ++i) world.Tick(frame);
    EXPECT_EQ(LabelTexts(world), shown);
    for (int i = 0; i < 6; ++i) world.Tick(frame);
    EXPECT_TRUE(LabelTexts(world).empty());
}

TEST(RunOutputs, AnEventStreamOrAnalyticsFileThatCannotBeWrittenFailsTheRun) {
    const Json scenario = Json::parse(R"({"scene": "Game_Play", "steps": [{"frames": 30}]})");
    struct Case {
        const char* name;
        void (*set)(ScenarioOptions&);
        const char* message;
    };
    // On Linux /dev/full opens normally but fails writes with "No space left on device", so this
    // tests errors that appear on writing, not on opening.
    const Case cases[] = {
        {"events", [](ScenarioOptions& o) { o.eventsFile = "/dev/full"; }, "cannot write the events file /dev/full"},
        {"analytics", [](ScenarioOptions& o) { o.analyticsFile = "/dev/full"; }, "cannot write the analytics file /dev/full"},
    };
    for (const Case& c : cases) {
        ScenarioOptions options;
        options.contentDir = kContent;
        c.set(options);
        const ScenarioResult result = RunScenario(scenario, "outputs.json", options);
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << c.name << ": " << result.message;
        EXPECT_NE(result.message.find("No space left on device"), std::string::npos) << c.name << ": " << result.message;
    }
}

} // namespace
} // namespace app
