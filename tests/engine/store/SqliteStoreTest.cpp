#include "engine/store/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class SqliteStoreTest : public testing::Test {
protected:
    fs::path file() const { return folder_.path() / "progress.db"; }

    Log::Sink Recorder() {
        return [this](std::string_view line) { log_.emplace_back(line); };
    }

    void WriteFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            if (entry.path().filename().string().starts_with("progress.db.corrupt-") &&
                !entry.path().filename().string().ends_with("-wal") &&
                !entry.path().filename().string().ends_with("-shm"))
                found.push_back(entry.path());
        return found;
    }

    // Reads the table straight from the file with a connection of our own.
    std::set<std::string> RawKeys() const {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM progress", -1, &statement, nullptr), SQLITE_OK);
        std::set<std::string> keys;
        while (sqlite3_step(statement) == SQLITE_ROW)
            keys.emplace(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return keys;
    }

    testing_support::TempFolder folder_;
    std::vector<std::string> log_;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
    const fs::path nested = folder_.path() / "deeper" / "still";
    {
        SqliteStore store(nested);
        EXPECT_EQ(store.path(), nested / "progress.db");
        store.SetInt("Coins", 12500);
        store.SetInt("Unlocked", 5);
        store.SetInt("Gun1", 1);
        store.DeleteKey("Gun1");
    }
    SqliteStore reopened(nested);
    EXPECT_EQ(reopened.GetInt("Coins"), 12500);
    EXPECT_EQ(reopened.GetInt("Unlocked"), 5);
    EXPECT_FALSE(reopened.HasKey("Gun1"));
    EXPECT_TRUE(reopened.movedAside().empty());
}

// A write is committed when SetInt returns: a process that dies right after loses nothing.
TEST_F(SqliteStoreTest, WriteSurvivesTheProcessDyingRightAfter) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteStore store(folder_.path());
        store.SetInt("Coins", 4000);
        _exit(0);  // no destructor, no close, no checkpoint
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    SqliteStore store(folder_.path());
    EXPECT_EQ(store.GetInt("Coins"), 4000);
}

TEST_F(SqliteStoreTest, FileIsInWalModeAndKeysAreStoredLiterally) {
    const std::vector<std::string> keys{"it's", "say \"hi\"", "x'); DELETE FROM progress; --", "Gün", ""};
    {
        SqliteStore store(folder_.path());
        for (const std::string& key : keys) store.SetInt(key, 1);
    }
    EXPECT_EQ(RawKeys(), std::set<std::string>(keys.begin(), keys.end()));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, GarbageFileIsMovedAsideAndPlayStartsFresh) {
    const std::string garbage = "this is not a database, just some bytes \x01\x02\xff";
    WriteFile(file(), garbage);
    {
        SqliteStore store(folder_.path(), Recorder());
        EXPECT_EQ(store.GetInt("Coins"), 0);
        store.SetInt("Coins", 300);

        ASSERT_EQ(CorruptFiles().size(), 1u);
        EXPECT_EQ(store.movedAside(), CorruptFiles()[0]);
        EXPECT_EQ(ReadFile(store.movedAside()), garbage);
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_THAT(log_[0], HasSubstr(file().string()));
        EXPECT_THAT(log_[0], HasSubstr(store.movedAside().string()));
    }
    SqliteStore reopened(folder_.path(), Recorder());
    EXPECT_EQ(reopened.GetInt("Coins"), 300);
    EXPECT_EQ(log_.size(), 1u);  // the fresh file reads cleanly
}

// A file with a valid header but damaged pages is caught before anything writes to it.
TEST_F(SqliteStoreTest, DamagedPagesAreMovedAsideUntouched) {
    {
        SqliteStore store(folder_.path());
        for (int i = 0; i < 400; ++i) store.SetInt("key number " + std::to_string(i) + std::string(40, 'x'), i);
    }
    ASSERT_FALSE(fs::exists(folder_.path() / "progress.db-wal"));  // closing checkpointed everything
    std::string bytes = ReadFile(file());
    ASSERT_GT(bytes.size(), 4u * 4096u);
    for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFile(file(), bytes);

    SqliteStore store(folder_.path(), Recorder());
    ASSERT_EQ(CorruptFiles().size(), 1u);
    EXPECT_EQ(ReadFile(store.movedAside()), bytes);
    EXPECT_EQ(store.GetInt("key number 1" + std::string(40, 'x'), -1), -1);
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(SqliteStoreTest, EachCorruptFileKeepsItsOwnName) {
    WriteFile(file(), "first garbage");
    { SqliteStore store(folder_.path()); }
    WriteFile(file(), "second garbage");
    { SqliteStore store(folder_.path()); }

    std::set<std::string> contents;
    for (const fs::path& moved : CorruptFiles()) contents.insert(ReadFile(moved));
    EXPECT_EQ(contents, (std::set<std::string>{"first garbage", "second garbage"}));
}

// Another program's database that happens to use our file name is not ours to read.
TEST_F(SqliteStoreTest, TableOfAnotherShapeCountsAsUnreadable) {
    fs::create_directories(folder_.path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE progress (name TEXT, score REAL)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    SqliteStore store(folder_.path(), Recorder());
    EXPECT_EQ(CorruptFiles().size(), 1u);
    store.SetInt("Mode", 2);
    EXPECT_EQ(store.GetInt("Mode"), 2);
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(SqliteStoreTest, FolderThatIsAFileGivesAClearError) {
    const fs::path notAFolder = folder_.path() / "plain-file";
    WriteFile(notAFolder, "x");
    try {
        SqliteStore store(notAFolder);
        FAIL() << "opened a store inside a file";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(notAFolder.string()));
    }
    EXPECT_EQ(ReadFile(notAFolder), "x");
}

} // namespace
} // namespace engine
