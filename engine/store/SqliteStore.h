#pragma once
// The key-value store on disk: one SQLite file, <data folder>/progress.db, in WAL mode with full
// synchronisation, so a write is on storage when SetInt returns. The log is folded back into the
// file every few writes, so both stay small.
//
// Nothing the player saved is lost to an error:
// - a damaged file (not a database, damaged pages, our table in another shape) is renamed to
//   "progress.db.corrupt-<UTC yyyymmdd-hhmmss>" together with its journal files, one line goes to
//   the log, and play starts from a fresh file;
// - a file that cannot be used as it is (disk full, I/O error, no permission, read-only, locked by
//   another process), and another program's database, are left as they are: the store keeps its
//   values in memory from then on (starting from those it could read), says why once
//   (unsavedReason() and one log line), and never writes the file again in this session;
// - a write that fails in play does the same from that write on.
// A stored value that is not a 32-bit integer is a load error of its key (one log line) and reads
// as absent; the file keeps it until the game writes that key.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    /// Name of the store's file inside the data folder.
    static constexpr std::string_view kFileName = "progress.db";
    /// Marks a file as this game's store (SQLite's application id, "SNPR").
    static constexpr std::int32_t kApplicationId = 0x534E5052;
    /// Pages of write-ahead log after which it is folded into the file (16 pages: about 64 KB).
    static constexpr int kCheckpointPages = 16;

    /// Opens `<dataFolder>/progress.db`, creating the folder and the file as needed (see the top
    /// of this file for what happens when it cannot). Never throws. `vfs` names an SQLite VFS to
    /// open the file through (tests inject faults with one); empty for the system's own.
    explicit SqliteStore(const std::filesystem::path& dataFolder, Log::Sink log = {}, std::string vfs = {});
    ~SqliteStore() override;

    /// The store's file.
    const std::filesystem::path& path() const { return path_; }
    /// Where a damaged file was moved when this store opened; empty if none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    /// Why progress is not being saved (see the top); empty while writes reach the file.
    std::string_view unsavedReason() const override { return unsaved_; }

protected:
    std::optional<int> Read(std::string_view key) const override;
    void Write(std::string_view key, int value) override;
    void Erase(std::string_view key) override;

private:
    enum class Problem {
        Damaged,   ///< set aside and start afresh
        Foreign,   ///< another program's database: leave it, read nothing from it
        Unusable,  ///< the file may be fine but cannot be used now: leave it, read what we can
    };
    struct OpenFailure {
        Problem problem;
        std::string message;
    };
    using Entries = std::map<std::string, int, std::less<>>;

    /// Opens, checks and prepares; on failure leaves everything closed and says why.
    std::optional<OpenFailure> TryOpen();
    std::optional<OpenFailure> OpenAndPrepare();
    void Close();
    /// Renames the file and its journal files to a free "corrupt" name; the error text if that failed.
    std::optional<std::string> MoveAside();
    /// From now on values live in `entries` only; says `reason` once.
    void KeepInMemory(std::string reason, Entries entries);
    /// The values the file holds, read through a read-only connection of its own (best effort).
    Entries ReadableEntries();
    /// Every well-formed value of `db`'s table; load errors of the others are reported.
    Entries ReadAll(sqlite3* db) const;
    /// The value in the current row of `statement` (column 0 key, column 1 value), or the load
    /// error of its key reported once and nothing.
    std::optional<int> ValueOf(sqlite3_stmt* statement, std::string_view key) const;
    /// Binds the key as parameter 1, as text of exactly its bytes.
    static void BindKey(sqlite3_stmt* statement, std::string_view key);
    /// Runs a prepared statement that returns no rows; what went wrong if it failed.
    std::optional<std::string> Run(sqlite3_stmt* statement) const;
    /// SQLite's message for the connection's last error, with the system's cause when it has one.
    std::string ErrorText(int code) const;
    void Report(std::string_view line) const;

    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    Log::Sink log_;
    std::string vfs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;

    std::string unsaved_;
    Entries memory_;  // the values while unsaved_ is set
    mutable std::set<std::string, std::less<>> reportedKeys_;
    mutable bool readFailureReported_ = false;
};

} // namespace engine
