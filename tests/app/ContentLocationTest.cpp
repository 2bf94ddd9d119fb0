// Where the program finds its content: --content alone when given, else the installed tree
// beside the program, else the checkout; and an error that lists every place it looked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ContentLocation.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// prefix/bin/sniper, prefix/share/sniper/content, and a checkout's content elsewhere.
class ContentLocationTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test programs that run side by side apart, and
    // remove_all clears what an earlier run with the same id left behind. The program itself is
    // just an empty file, since these tests need its place in the tree and never run it.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("content_location_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix" / "bin");
        std::ofstream(root_ / "prefix" / "bin" / "sniper") << "";
    }
    void TearDown() override { fs::remove_all(root_); }
    // Creates the folder with a scenes/ folder inside, which is what makes FindContent accept a
    // place, and returns its full path.
    fs::path Content(const fs::path& folder) {
        fs::create_directories(root_ / folder / "scenes");
        return root_ / folder;
    }
    fs::path executable() const { return root_ / "prefix" / "bin" / "sniper"; }
    // Only names the path. A test that wants an installed tree creates it, with or without
    // scenes/.
    fs::path installed() const { return root_ / "prefix" / "share" / "sniper" / "content"; }
    fs::path root_;
};

TEST_F(ContentLocationTest, TakesTheFirstPlaceThatHoldsContent) {
    const fs::path given = Content("given");
    const fs::path checkout = Content("checkout");
    struct Case {
        const char* name;
        bool give, install;
        fs::path expected;
    };
    const Case cases[] = {
        {"--content wins over the rest", true, true, given},
        {"the installed tree wins over the checkout", false, true, installed()},
        {"the checkout when nothing is installed", false, false, checkout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes or removes the installed tree itself, so the cases don't depend on their
        // order. Without the removal, the tree left by the second case would win over the checkout
        // in the third.
        if (c.install) Content("prefix/share/sniper/content");
        else fs::remove_all(installed());
        const engine::Result<fs::path> found =
            FindContent({.given = c.give ? given : fs::path(), .executable = executable(), .sourceTree = checkout});
        ASSERT_TRUE(found) << found.error();
        EXPECT_EQ(found.value(), c.expected.lexically_normal());
    }
}

TEST_F(ContentLocationTest, TheErrorListsEveryPlaceAndWhatWasWrong) {
    fs::create_directories(installed());  // a folder, but without scenes/
    std::ofstream(root_ / "file") << "";
    // An empty given path means no --content, so the message has two entries and none for it.
    const engine::Result<fs::path> found =
        FindContent({.given = {}, .executable = executable(), .sourceTree = root_ / "file"});
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), "cannot find the game's content; looked in:\n  " + installed().string() +
                                 " (beside the program): no scenes/ folder in it\n  " + (root_ / "file").string() +
                                 " (the source tree): not a folder");
}

TEST_F(ContentLocationTest, AGivenFolderIsTheOnlyPlaceLookedAt) {
    // Both fallbacks hold content here, so a search that went on past the missing folder would
    // succeed and fail this test.
    Content("prefix/share/sniper/content");
    const engine::Result<fs::path> found =
        FindContent({.given = root_ / "missing", .executable = executable(), .sourceTree = Content("checkout")});
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), "cannot find the game's content; looked in:\n  " + (root_ / "missing").string() +
                                 " (given by --content): no such folder");
}

TEST(RunningExecutable, IsThisTestProgram) {
    const fs::path self = RunningExecutable("ignored");
    EXPECT_TRUE(fs::exists(self)) << self;
    // This is the test program's own file name: renaming that program means changing it here too.
    EXPECT_EQ(self.filename(), "test_app");
}

} // namespace
} // namespace app
