// A process writing progress is killed at random moments (opening the file, in a write, in a
// checkpoint of the log, between writes); after each kill the file must pass SQLite's
// integrity check and hold every write the process saw acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "engine/store/SqliteStore.h"

namespace engine {
namespace {

constexpr int kRounds = 100;

// Writes ever larger values of "Coins" (and a rotating filler key, so the log fills and is folded
// back into the file), and reports each value on `ack` once SetInt has returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, int ack) {
    SqliteStore store(folder);
    for (int value = store.GetInt("Coins") + 1;; ++value) {
        store.SetInt("Coins", value);
        if (write(ack, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(3);
        store.SetInt("filler " + std::to_string(value % 40) + std::string(200, 'f'), value);
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(SqliteStoreKillTest, KilledWriterLosesNoAcknowledgedWrite) {
    testing_support::TempFolder folder;
    std::mt19937 random(18);  // fixed seed: the same kill moments on every run
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    int acknowledged = 0;
    int roundsWithWrites = 0;

    for (int round = 0; round < kRounds; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            WriteUntilKilled(folder.path(), pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // One round in five kills at any moment from the start (opening or creating the file);
        // the others once writes are flowing (in a write, a sync, a checkpoint of the log).
        const int before = acknowledged;
        const bool whileWriting = round % 5 != 0;
        if (whileWriting) {
            int first = 0;
            ASSERT_EQ(read(pipeEnds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first)) << "round " << round;
            acknowledged = first;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself, status " << status;

        for (int value = 0; read(pipeEnds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);)
            acknowledged = value;
        close(pipeEnds[0]);
        roundsWithWrites += acknowledged > before;

        const std::filesystem::path file = folder.path() / SqliteStore::kFileName;
        if (!std::filesystem::exists(file)) continue;  // killed before the file was made
        ASSERT_EQ(IntegrityCheck(file), "ok") << "round " << round;
        SqliteStore store(folder.path());
        ASSERT_TRUE(store.unsavedReason().empty()) << "round " << round << ": " << store.unsavedReason();
        ASSERT_TRUE(store.movedAside().empty()) << "round " << round;
        // The write after the last acknowledged one may have landed before the kill.
        const int coins = store.GetInt("Coins");
        ASSERT_TRUE(coins == acknowledged || coins == acknowledged + 1)
            << "round " << round << ": acknowledged " << acknowledged << ", file holds " << coins;
        acknowledged = coins;
    }
    RecordProperty("rounds", kRounds);
    RecordProperty("rounds_with_writes", roundsWithWrites);
    RecordProperty("last_value", acknowledged);
}

} // namespace
} // namespace engine
