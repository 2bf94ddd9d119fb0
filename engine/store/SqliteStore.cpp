#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The journal files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::string_view kCompanionSuffixes[] = {"", "-wal", "-shm"};

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

bool IsLockConflict(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

} // namespace

SqliteStore::SqliteStore(const fs::path& dataFolder, Log::Sink log)
    : path_(dataFolder / kFileName), log_(std::move(log)) {
    std::error_code error;
    fs::create_directories(dataFolder, error);
    if (error)
        throw std::runtime_error(
            fmt::format("cannot create the data folder '{}': {}", dataFolder.string(), error.message()));

    std::optional<OpenFailure> failure = TryOpen();
    if (!failure) return;
    if (IsLockConflict(failure->code))
        throw std::runtime_error(fmt::format("the progress store '{}' is locked by another process: {}",
                                             path_.string(), failure->message));
    if (!fs::exists(path_))
        throw std::runtime_error(
            fmt::format("cannot create the progress store '{}': {}", path_.string(), failure->message));

    movedAside_ = MoveAside();
    Report(fmt::format("Progress store '{}' could not be read ({}); moved it to '{}' and started a fresh one.",
                       path_.string(), failure->message, movedAside_.string()));
    if (std::optional<OpenFailure> again = TryOpen())
        throw std::runtime_error(
            fmt::format("cannot create the progress store '{}': {}", path_.string(), again->message));
}

SqliteStore::~SqliteStore() { Close(); }

std::optional<SqliteStore::OpenFailure> SqliteStore::TryOpen() {
    std::optional<OpenFailure> failure = OpenAndPrepare();
    if (failure) Close();
    return failure;
}

std::optional<SqliteStore::OpenFailure> SqliteStore::OpenAndPrepare() {
    const auto fail = [this](int code) {
        return OpenFailure{code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
    };
    if (int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK)
        return fail(rc);
    sqlite3_busy_timeout(db_, 2000);

    // Check the pages before anything writes to the file: a damaged file must be moved aside as
    // it was found. Garbage fails here already ("file is not a database").
    sqlite3_stmt* check = nullptr;
    if (int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr); rc != SQLITE_OK)
        return fail(rc);
    const int stepped = sqlite3_step(check);
    const auto* verdict = stepped == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    const std::string verdictText = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    if (stepped != SQLITE_ROW) return fail(stepped);
    if (verdictText != "ok") return OpenFailure{SQLITE_CORRUPT, "damaged pages: " + verdictText};

    // WAL with synchronous=FULL syncs the log on every commit: each write is durable on return.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";
    if (int rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);

    // A file with a "progress" table of another shape fails here and counts as unreadable.
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT value FROM progress WHERE key = ?1"},
        {&upsert_, "INSERT INTO progress (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM progress WHERE key = ?1"},
    };
    for (const auto& [statement, sql] : statements)
        if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            rc != SQLITE_OK)
            return fail(rc);
    return std::nullopt;
}

void SqliteStore::Close() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

fs::path SqliteStore::MoveAside() const {
    const fs::path base = WithSuffix(path_, ".corrupt-" + UtcStamp());
    fs::path target = base;
    for (int n = 2; fs::exists(target); ++n) target = WithSuffix(base, fmt::format("-{}", n));

    // Renamed as a set, so the moved file still opens with its own journal if anyone looks into it.
    for (std::string_view suffix : kCompanionSuffixes) {
        const fs::path from = WithSuffix(path_, suffix);
        if (!fs::exists(from)) continue;
        std::error_code error;
        fs::rename(from, WithSuffix(target, suffix), error);
        if (error)
            throw std::runtime_error(fmt::format("the progress store '{}' could not be read, and moving it aside failed: {}",
                                                 from.string(), error.message()));
    }
    return target;
}

std::optional<int> SqliteStore::Read(std::string_view key) const {
    BindKey(select_, key);
    std::optional<int> value;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW)
        value = sqlite3_column_int(select_, 0);
    else if (rc != SQLITE_DONE)
        Report(fmt::format("Progress store: reading \"{}\" failed: {}", key, sqlite3_errmsg(db_)));
    sqlite3_reset(select_);
    return value;
}

void SqliteStore::Write(std::string_view key, int value) {
    BindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, value);
    if (std::optional<std::string> error = Run(upsert_))
        Report(fmt::format("Progress store: writing \"{}\" = {} failed: {}", key, value, *error));
}

void SqliteStore::Erase(std::string_view key) {
    BindKey(delete_, key);
    if (std::optional<std::string> error = Run(delete_))
        Report(fmt::format("Progress store: deleting \"{}\" failed: {}", key, *error));
}

void SqliteStore::BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::optional<std::string> SqliteStore::Run(sqlite3_stmt* statement) const {
    std::optional<std::string> error;
    if (sqlite3_step(statement) != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return error;
}

void SqliteStore::Report(std::string_view line) const {
    if (log_) log_(line);
}

} // namespace engine
