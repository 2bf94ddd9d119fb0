#pragma once
// The key-value store on disk: one SQLite file, <data folder>/progress.db, in WAL mode with full
// synchronisation, so a write is on storage when SetInt returns.

#include <filesystem>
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

    /// Opens `<dataFolder>/progress.db`, creating the folder and the file as needed. A file that
    /// cannot be read as a store (garbage, damaged pages, unreadable) is renamed to
    /// "progress.db.corrupt-<UTC yyyymmdd-hhmmss>" together with its journal files, one line
    /// goes to `log`, and play starts from an empty store. Throws std::runtime_error, naming the
    /// path and the cause, when the folder or a fresh file cannot be opened at all, or when
    /// another process holds the file locked.
    explicit SqliteStore(const std::filesystem::path& dataFolder, Log::Sink log = {});
    ~SqliteStore() override;

    /// The store's file.
    const std::filesystem::path& path() const { return path_; }
    /// Where an unreadable file was moved when this store opened; empty if none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

protected:
    std::optional<int> Read(std::string_view key) const override;
    void Write(std::string_view key, int value) override;
    void Erase(std::string_view key) override;

private:
    struct OpenFailure {
        int code;  ///< SQLite result code
        std::string message;
    };

    /// Opens, checks and prepares; on failure leaves everything closed and says why.
    std::optional<OpenFailure> TryOpen();
    std::optional<OpenFailure> OpenAndPrepare();
    void Close();
    /// Renames the file and its journal files to a free "corrupt" name; returns the new name.
    std::filesystem::path MoveAside() const;
    /// Binds the key as parameter 1, as text of exactly its bytes.
    static void BindKey(sqlite3_stmt* statement, std::string_view key);
    /// Runs a prepared statement that returns no rows; SQLite's message if it failed.
    std::optional<std::string> Run(sqlite3_stmt* statement) const;
    void Report(std::string_view line) const;

    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    Log::Sink log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

} // namespace engine
