/*
 * Checks the analytics and advertising calls, both through the static functions that game code
 * uses and through an AnalyticsService built directly on a file. The static functions take no
 * service as an argument; they reach whatever Services::Install was given, so a test installs
 * first, calls, and then looks at the recorded events, log lines or opened addresses. TestGame
 * does the installing and uninstalling itself, while the tests without services do both by hand
 * with null pointers. The file tests write through a service and read the result back, or make
 * opening or writing fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "tests/InstalledWorld.h"
#include "game/services/AdIconHolder.h"
#include "game/services/Advertising.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

// One call and the event name expected from it; an empty detail is a valid case.
struct EventCase {
    const char* name;
    const char* detail;
    const char* event;
};

TEST(CustomAnalytics, SendsTheExactEventNameAndWritesTheThreeLines) {
    // The name is joined as "level_started_", the name, "_" and the detail. The last underscore
    // stays when the detail is empty, so "Play " gives "level_started_Play _".
    const EventCase cases[] = {
        {"Level_Started", "3", "level_started_Level_Started_3"},
        {"Play ", "", "level_started_Play _"},  // the trailing blank belongs to the name
        {"Exit ", "", "level_started_Exit _"},
        {"Back", "Main_Menu", "level_started_Back_Main_Menu"},
        {"Play", "Gun_Selection", "level_started_Play_Gun_Selection"},
    };
    for (const EventCase& c : cases) {
        // A new game for each case keeps the event list and the log down to what this one call
        // produced.
        test::TestGame game;
        CustomAnalytics::logLevelStarted(c.name, c.detail);
        EXPECT_EQ(game.EventNames(), std::vector<std::string>{c.event});
        const std::string name = c.name, detail = c.detail;
        // The log's wording differs from the event's: there is no underscore between
        // "level_started" and the name, and "level" is followed by two blanks. Comparing the whole
        // log also fails on any extra line.
        EXPECT_EQ(game.log, (std::vector<std::string>{"level  " + name, "Analytics: level_started" + name + "_" + detail,
                                                      "Analytics: logLevelStarted:" + name + ":" + detail}));
    }
}

TEST(CustomAnalytics, TagsEachEventWithTheSlotAndTheGameTime) {
    test::TestGame game;
    GlobalScripts::CurrLevelIndex = 7;
    game.Frames(30, 0.1);  // 3 s
    CustomAnalytics::logLevelStarted("GP_Pause", "7");
    // ASSERT ends the test here if the event is missing, before the first element is read.
    ASSERT_EQ(game.analytics.events().size(), 1u);
    const AnalyticsEvent& e = game.analytics.events()[0];
    EXPECT_EQ(e.level, 7);
    // Thirty steps of 0.1 do not add up to exactly 3 in binary, hence the small tolerance.
    EXPECT_NEAR(e.gameTime, 3.0, 1e-9);
    EXPECT_GT(e.wallTime, 1.6e9);  // seconds since 1970, after 2020
}

TEST(CustomAnalytics, WithoutAnAnalyticsServiceOnlyTheLinesAreWritten) {
    test_support::InstalledWorld world;
    engine::MemoryStore store;
    std::vector<std::string> log;
    world.log().AddSink([&](std::string_view line) { log.emplace_back(line); });
    // Installed by hand because TestGame always supplies both services; here analytics and
    // advertising are both null.
    Services::Install(world, store, nullptr, nullptr);
    CustomAnalytics::logLevelStarted("GP_Fail", "0");
    // Uninstalled before the local store and world that were handed to Install go out of scope.
    Services::Uninstall();
    EXPECT_EQ(log.size(), 3u);
}

class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/sniper-services-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Parses each line on its own, so an empty or cut-off line throws and fails the test. A file that
// cannot be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsService, AppendsOneJsonLinePerEventAcrossRuns) {
    TempFolder folder;
    // The "data" folder does not exist yet, so the service has to create it before it can open the
    // file.
    const auto file = folder.path() / "data" / AnalyticsService::kFileName;
    {
        // The inner scope destroys the first service before the second opens the same file, as two
        // runs of the game would.
        AnalyticsService first(file);
        first.Send("level_started_GP_Pause_2", 2, 1.5);
    }
    {
        AnalyticsService second(file);
        second.Send("level_started_GP_Pause_Resume_2", 2, 9.25);
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_started_GP_Pause_2");
    EXPECT_EQ(lines[0]["level"], 2);
    // 1.5 and 9.25 have exact binary forms, so they survive being written and read and can be
    // compared for equality.
    EXPECT_EQ(lines[0]["game_time"], 1.5);
    // The clock time cannot be known beforehand, so only its type is checked.
    EXPECT_TRUE(lines[0]["wall_time"].is_number());
    EXPECT_EQ(lines[1]["event"], "level_started_GP_Pause_Resume_2");
    EXPECT_EQ(lines[1]["game_time"], 9.25);
}

TEST(AnalyticsService, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
    TempFolder folder;
    const auto blocked = folder.path() / "analytics.jsonl";
    std::filesystem::create_directory(blocked);  // a folder where the file should be
    try {
        AnalyticsService service(blocked);
        // Reached only if the constructor did not throw; an exception of another type passes the
        // catch below and fails the test as well.
        FAIL() << "opened a folder as the analytics file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
}

// A full disk loses no event silently: the failure is said once, naming the file and the cause,
// and every event is still kept in memory.
TEST(AnalyticsService, AWriteThatFailsIsSaidOnceAndEventsAreKept) {
    std::vector<std::string> errors;
    // On Linux /dev/full can be opened, but writes to it fail for lack of space, so construction
    // succeeds and the trouble starts in Send.
    AnalyticsService service("/dev/full", [&](std::string_view line) { errors.emplace_back(line); });
    for (int i = 0; i < 3; ++i) service.Send("level_started_GP_Pause_0", 0, i);
    EXPECT_EQ(service.events().size(), 3u);
    // Three failing sends must give one message, so a full disk does not flood the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], service.writeError());
    EXPECT_NE(errors[0].find("/dev/full"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No space left on device"), std::string::npos) << errors[0];
}

// ---- Advertising ------------------------------------------------------------------------------

TEST(Advertising, TheStorePagesOpenThroughThePlatformsAddressCall) {
    test::TestGame game;
    std::vector<std::string> opened;
    // The opener only collects addresses, so no browser is started; the comparison below checks
    // their order too.
    game.world.SetUrlOpener([&](std::string_view address) { opened.emplace_back(address); });
    Advertising::OpenRatePage();
    Advertising::OpenMoreGamesPage();
    EXPECT_EQ(opened, (std::vector<std::string>{SNIPER_RATE_URL, SNIPER_PUBLISHER_URL}));
}

TEST(Advertising, HeadlessTheAddressIsLogged) {
    test::TestGame game;
    Advertising::OpenRatePage();
    // No opener is set in this test, so the address ends up in the log instead.
    EXPECT_TRUE(game.Logged(std::string("Open address: ") + SNIPER_RATE_URL));
}

TEST(Advertising, HidingTheIconAdvertHidesTheScreensHolderIconAndIsSkippedWithoutOne) {
    test::TestGame game;
    Advertising::HideIconAdvert();  // no holder: nothing happens
    game.Build(R"([{"name": "Ads", "components": [{"type": "AdIconHolder", "icon": "/Ads/Icon"}],
                    "children": [{"name": "Icon"}]}])");
    Advertising::HideIconAdvert();
    // Only the icon is switched off; the holder stays active, as the next check shows.
    EXPECT_FALSE(game.Active("Ads/Icon"));
    EXPECT_TRUE(game.Active("Ads"));
}

TEST(Advertising, WithoutAnAdvertisingServiceNothingOpens) {
    test_support::InstalledWorld world;
    engine::MemoryStore store;
    std::vector<std::string> opened;
    world.SetUrlOpener([&](std::string_view address) { opened.emplace_back(address); });
    Services::Install(world, store, nullptr, nullptr);
    // The opener above would record any address, so the empty list at the end shows that the null
    // service stopped the call earlier.
    Advertising::OpenRatePage();
    Advertising::HideIconAdvert();
    Services::Uninstall();
    EXPECT_TRUE(opened.empty());
}

} // namespace
} // namespace game
