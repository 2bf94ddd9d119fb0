#include "engine/store/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FaultyVfs.h"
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

// A folder that cannot be made is no reason to stop the game: play goes on unsaved, and says why.
TEST_F(SqliteStoreTest, FolderThatIsAFileGivesAClearWarningAndPlayGoesOn) {
    const fs::path notAFolder = folder_.path() / "plain-file";
    WriteFile(notAFolder, "x");
    SqliteStore store(notAFolder, Recorder());
    EXPECT_THAT(std::string(store.unsavedReason()), HasSubstr("folder cannot be created"));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_THAT(log_[0], HasSubstr(notAFolder.string()));
    EXPECT_THAT(log_[0], HasSubstr("will not be saved"));
    store.SetInt("Coins", 5);
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_EQ(ReadFile(notAFolder), "x");
}

// Failures that may hit a perfectly good file (a full disk, a failing drive, no permission, a
// read-only file) never move it aside: the file stays as it is, play goes on in memory from the
// values that could still be read, and the cause is said once.
struct KeptFileCase {
    const char* name;
    void (*fault)(testing_support::FaultyVfs&);
    const char* cause;     // in the reason and the log line
    bool valuesReadable;   // the saved values could still be read
    bool saidAtOpen;       // found when opening (a full disk shows at the first write)
};

class SqliteStoreKeepsGoodFiles : public SqliteStoreTest, public testing::WithParamInterface<KeptFileCase> {};

TEST_P(SqliteStoreKeepsGoodFiles, FileIsLeftAsItIsAndPlayGoesOnInMemory) {
    {
        SqliteStore store(folder_.path());
        store.SetInt("Coins", 12500);
        store.SetInt("Unlocked", 5);
    }
    const std::string saved = ReadFile(file());
    {
        testing_support::FaultyVfs vfs;
        GetParam().fault(vfs);
        SqliteStore store(folder_.path(), Recorder(), testing_support::FaultyVfs::kName);
        EXPECT_EQ(log_.size(), GetParam().saidAtOpen ? 1u : 0u);
        EXPECT_EQ(store.GetInt("Coins"), GetParam().valuesReadable ? 12500 : 0);
        for (int i = 0; i < 5; ++i) store.SetInt("Coins", 20000 + i);
        EXPECT_THAT(std::string(store.unsavedReason()), HasSubstr(GetParam().cause));
        EXPECT_EQ(store.GetInt("Coins"), 20004);
        EXPECT_TRUE(store.movedAside().empty());

        ASSERT_EQ(log_.size(), 1u) << log_.back();
        EXPECT_THAT(log_[0], HasSubstr(file().string()));
        EXPECT_THAT(log_[0], HasSubstr(GetParam().cause));
        EXPECT_THAT(log_[0], HasSubstr("will not be saved"));
    }
    EXPECT_EQ(ReadFile(file()), saved);
    EXPECT_TRUE(CorruptFiles().empty());
    SqliteStore healthy(folder_.path());
    EXPECT_EQ(healthy.GetInt("Coins"), 12500);
    EXPECT_EQ(healthy.GetInt("Unlocked"), 5);
    EXPECT_TRUE(healthy.unsavedReason().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SqliteStoreKeepsGoodFiles,
    testing::Values(
        KeptFileCase{"CannotOpenForWriting", [](testing_support::FaultyVfs& v) { v.failOpenForWriting = SQLITE_CANTOPEN; },
                     "unable to open", true, true},
        KeptFileCase{"NoPermission", [](testing_support::FaultyVfs& v) { v.failOpenForWriting = SQLITE_PERM; },
                     "access permission denied", true, true},
        KeptFileCase{"ReadOnlyFile", [](testing_support::FaultyVfs& v) { v.readOnly = true; }, "read-only", true, true},
        KeptFileCase{"IoErrorOnRead", [](testing_support::FaultyVfs& v) { v.failReads = SQLITE_IOERR_READ; },
                     "disk I/O error", false, true},
        KeptFileCase{"DiskFullOnWrite", [](testing_support::FaultyVfs& v) { v.failWrites = SQLITE_FULL; },
                     "database or disk is full", true, false}),
    [](const testing::TestParamInfo<KeptFileCase>& param) { return std::string(param.param.name); });

// The disk fills up in the middle of play: what was saved stays saved, the game keeps its values
// for the session, and the file is never written again (not even once the disk has room).
TEST_F(SqliteStoreTest, WriteFailingInPlayKeepsTheFileAndTheSessionsValues) {
    testing_support::FaultyVfs vfs;
    {
        SqliteStore store(folder_.path(), Recorder(), testing_support::FaultyVfs::kName);
        store.SetInt("Coins", 100);
        store.SetInt("Unlocked", 2);
        EXPECT_TRUE(store.unsavedReason().empty());

        vfs.failWrites = SQLITE_FULL;
        store.SetInt("Coins", 600);
        store.SetInt("Gun1", 1);
        EXPECT_THAT(std::string(store.unsavedReason()), HasSubstr("database or disk is full"));
        EXPECT_EQ(store.GetInt("Coins"), 600);
        EXPECT_EQ(store.GetInt("Unlocked"), 2);
        EXPECT_EQ(store.GetInt("Gun1"), 1);

        vfs.failWrites = SQLITE_OK;
        store.SetInt("Unlocked", 3);
        store.DeleteKey("Gun1");
        EXPECT_EQ(store.GetInt("Unlocked"), 3);
        EXPECT_FALSE(store.HasKey("Gun1"));
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_THAT(log_[0], HasSubstr("\"Coins\" = 600"));
    }
    SqliteStore reopened(folder_.path());
    EXPECT_EQ(reopened.GetInt("Coins"), 100);
    EXPECT_EQ(reopened.GetInt("Unlocked"), 2);
    EXPECT_FALSE(reopened.HasKey("Gun1"));
}

// Another program's database under our file name is neither adopted nor moved: it is refused,
// left byte for byte as it was, and play goes on unsaved.
TEST_F(SqliteStoreTest, AnotherProgramsDatabaseIsRefusedAndLeftAlone) {
    const char* foreign[] = {
        "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
        "PRAGMA application_id = 1234; CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
        "WITHOUT ROWID; INSERT INTO progress VALUES ('Coins', 77);",
    };
    for (const char* sql : foreign) {
        SCOPED_TRACE(sql);
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = ReadFile(file());
        log_.clear();
        {
            SqliteStore store(folder_.path(), Recorder());
            EXPECT_THAT(std::string(store.unsavedReason()), HasSubstr("another program's database"));
            EXPECT_EQ(store.GetInt("Coins"), 0);
            store.SetInt("Coins", 5);
            EXPECT_EQ(store.GetInt("Coins"), 5);
            EXPECT_EQ(log_.size(), 1u);
        }
        EXPECT_EQ(ReadFile(file()), before);
        EXPECT_TRUE(CorruptFiles().empty());
    }
}

// Values put in the file by something else: only 32-bit integers are values; the rest are load
// errors of their key (said once each) and read as unset, never as a truncated number.
TEST_F(SqliteStoreTest, StoredValuesThatAreNotIntegersAreLoadErrorsOfTheirKey) {
    { SqliteStore store(folder_.path()); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO progress VALUES ('Coins', 'lots'), ('Unlocked', 4294967297), ('Mode', 1.5), "
                           "('Unlocked2', X'0102'), ('Gun1', 1), ('Low', -2147483648), ('High', 2147483647)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    SqliteStore store(folder_.path(), Recorder());
    EXPECT_TRUE(store.unsavedReason().empty());
    const struct {
        const char* key;
        const char* seen;
    } bad[] = {{"Coins", "the text \"lots\""}, {"Unlocked", "4294967297, outside the 32-bit range"},
               {"Mode", "the number 1.5"}, {"Unlocked2", "2 bytes of binary data"}};
    for (const auto& b : bad) {
        EXPECT_EQ(store.GetInt(b.key, -7), -7) << b.key;
        EXPECT_FALSE(store.HasKey(b.key)) << b.key;
        const std::string said = std::string("\"") + b.key + "\" holds " + b.seen;
        const auto line = std::find_if(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(said) != std::string::npos; });
        EXPECT_NE(line, log_.end()) << b.key;
    }
    EXPECT_EQ(log_.size(), 4u);
    EXPECT_EQ(store.GetInt("Gun1"), 1);
    EXPECT_EQ(store.GetInt("Low"), -2147483647 - 1);
    EXPECT_EQ(store.GetInt("High"), 2147483647);

    store.SetInt("Unlocked", 6);
    EXPECT_EQ(store.GetInt("Unlocked"), 6);
    EXPECT_EQ(log_.size(), 4u);
}

// The write-ahead log is folded back into the file every few pages, so thousands of writes of a
// few kilobytes of progress leave both files a few pages long.
TEST_F(SqliteStoreTest, WriteAheadLogStaysSmall) {
    SqliteStore store(folder_.path());
    std::uintmax_t largestLog = 0;
    for (int i = 0; i < 3000; ++i) {
        store.SetInt("progress key " + std::to_string(i % 100) + std::string(60, 'k'), i);
        if (i % 50 == 0) largestLog = std::max(largestLog, fs::file_size(folder_.path() / "progress.db-wal"));
    }
    EXPECT_LT(largestLog, 128u * 1024u);
    EXPECT_LT(fs::file_size(folder_.path() / "progress.db-wal"), 128u * 1024u);
    EXPECT_LT(fs::file_size(file()), 64u * 1024u);
}

} // namespace
} // namespace engine
