/*
 * Checks which folder the game's data goes to: an override is taken as it stands, then an absolute
 * XDG_DATA_HOME, then .local/share under HOME, the last two with a "sniper" folder added.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

struct DataFolderCase {
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    const char* overrideFolder;
    const char* expected;
};

class DataFolderTest : public testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolderTest, PicksTheFolderByPrecedence) {
    const DataFolderCase& c = GetParam();
    // The environment belongs to the whole process, so each case sets or clears both variables
    // itself and inherits nothing from the case before.
    if (c.xdgDataHome)
        setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
    else
        unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(DataFolder(c.overrideFolder), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    testing::Values(DataFolderCase{nullptr, "/home/ana", "", "/home/ana/.local/share/sniper"},
                    DataFolderCase{"/data/xdg", "/home/ana", "", "/data/xdg/sniper"},
                    DataFolderCase{"", "/home/ana", "", "/home/ana/.local/share/sniper"},
                    DataFolderCase{"relative/xdg", "/home/ana", "", "/home/ana/.local/share/sniper"},
                    DataFolderCase{"/data/xdg", "/home/ana", "/tmp/run 1", "/tmp/run 1"}));

} // namespace
} // namespace engine
