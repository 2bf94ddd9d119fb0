#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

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

// Only these mean the bytes themselves are bad; every other failure (I/O, full disk, no
// permission, read-only, locked) may hit a perfectly good file, which must then stay as it is.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// A file path as an SQLite URI path (for the read-only fallbacks).
std::string UriPath(const fs::path& path) {
    std::string uri = "file:";
    for (char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri;
}

/// What kind of file an open connection holds.
enum class Kind { Fresh, Ours, OurTableInAnotherShape, Foreign };

struct Inspection {
    Kind kind = Kind::Fresh;
    std::string detail;  // for Foreign and OurTableInAnotherShape
    std::int64_t applicationId = 0;
    int error = SQLITE_OK;
};

Inspection Inspect(sqlite3* db) {
    Inspection result;
    std::int64_t& applicationId = result.applicationId;
    std::vector<std::string> objects;
    bool shapeOk = false;
    {
        sqlite3_stmt* s = nullptr;
        if ((result.error = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &s, nullptr)) != SQLITE_OK) return result;
        if (int rc = sqlite3_step(s); rc == SQLITE_ROW)
            applicationId = sqlite3_column_int64(s, 0);
        else
            result.error = rc;
        sqlite3_finalize(s);
        if (result.error != SQLITE_OK) return result;
    }
    {
        sqlite3_stmt* s = nullptr;
        const char* sql = "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";
        if ((result.error = sqlite3_prepare_v2(db, sql, -1, &s, nullptr)) != SQLITE_OK) return result;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) objects.push_back(ColumnText(s, 0));
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) {
            result.error = rc;
            return result;
        }
    }
    {
        // Exactly our two columns: key (text, the primary key) and value (integer).
        sqlite3_stmt* s = nullptr;
        if ((result.error = sqlite3_prepare_v2(db, "PRAGMA table_info(progress)", -1, &s, nullptr)) != SQLITE_OK) return result;
        std::vector<std::string> columns;
        bool keyIsPrimary = false;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const std::string name = ColumnText(s, 1);
            const std::string type = ColumnText(s, 2);
            columns.push_back(name + " " + type);
            if (name == "key" && sqlite3_column_int(s, 5) == 1) keyIsPrimary = true;
        }
        sqlite3_finalize(s);
        shapeOk = keyIsPrimary && columns == std::vector<std::string>{"key TEXT", "value INTEGER"};
    }

    const bool ourId = applicationId == SqliteStore::kApplicationId;
    const bool ourTableOnly = objects == std::vector<std::string>{"progress"};
    std::string list;
    for (const std::string& o : objects) list += (list.empty() ? "" : ", ") + o;
    if (applicationId != 0 && !ourId) {
        result.kind = Kind::Foreign;
        result.detail = fmt::format("application id {:#x}", applicationId);
    } else if (objects.empty()) {
        result.kind = Kind::Fresh;
    } else if (shapeOk && (ourId || ourTableOnly)) {
        result.kind = Kind::Ours;
    } else if (ourId || ourTableOnly) {
        result.kind = Kind::OurTableInAnotherShape;
    } else {
        result.kind = Kind::Foreign;
        result.detail = "tables " + Excerpt(list, 120);
    }
    return result;
}

} // namespace

SqliteStore::SqliteStore(const fs::path& dataFolder, Log::Sink log, std::string vfs)
    : path_(dataFolder / kFileName), log_(std::move(log)), vfs_(std::move(vfs)) {
    std::error_code error;
    fs::create_directories(dataFolder, error);
    if (error) {
        KeepInMemory(fmt::format("its folder cannot be created ({})", error.message()), {});
        return;
    }

    std::optional<OpenFailure> failure = TryOpen();
    if (failure && failure->problem == Problem::Damaged) {
        if (std::optional<std::string> moveError = MoveAside()) {
            KeepInMemory(fmt::format("it is damaged ({}), and moving it aside failed ({})", failure->message, *moveError), {});
            return;
        }
        Report(fmt::format("Progress store '{}' could not be read ({}); moved it to '{}' and started a fresh one.",
                           path_.string(), failure->message, movedAside_.string()));
        failure = TryOpen();
    }
    if (!failure) return;
    switch (failure->problem) {
    case Problem::Foreign:
        KeepInMemory(fmt::format("it is another program's database ({})", failure->message), {});
        break;
    case Problem::Damaged:  // the fresh file failed too: nothing to read
        KeepInMemory(failure->message, {});
        break;
    case Problem::Unusable: KeepInMemory(failure->message, ReadableEntries()); break;
    }
}

SqliteStore::~SqliteStore() { Close(); }

std::optional<SqliteStore::OpenFailure> SqliteStore::TryOpen() {
    std::optional<OpenFailure> failure = OpenAndPrepare();
    if (failure) Close();
    return failure;
}

std::optional<SqliteStore::OpenFailure> SqliteStore::OpenAndPrepare() {
    const auto fail = [this](int code) {
        return OpenFailure{IsDamage(code) ? Problem::Damaged : Problem::Unusable, ErrorText(code)};
    };
    if (int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 vfs_.empty() ? nullptr : vfs_.c_str());
        rc != SQLITE_OK)
        return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite quietly opens a file it may not write read-only; every write would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) return OpenFailure{Problem::Unusable, "the file is read-only"};

    // Check the pages before anything writes to the file: a damaged file must be moved aside as
    // it was found. Garbage fails here already ("file is not a database").
    sqlite3_stmt* check = nullptr;
    if (int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr); rc != SQLITE_OK) return fail(rc);
    const int stepped = sqlite3_step(check);
    const std::string verdict = stepped == SQLITE_ROW ? ColumnText(check, 0) : "";
    sqlite3_finalize(check);
    if (stepped != SQLITE_ROW) return fail(stepped);
    if (verdict != "ok") return OpenFailure{Problem::Damaged, "damaged pages: " + Excerpt(verdict, 200)};

    const Inspection inspection = Inspect(db_);
    if (inspection.error != SQLITE_OK) return fail(inspection.error);
    if (inspection.kind == Kind::Foreign) return OpenFailure{Problem::Foreign, inspection.detail};
    if (inspection.kind == Kind::OurTableInAnotherShape)
        return OpenFailure{Problem::Damaged, "its progress table is not in the store's shape"};

    // WAL with synchronous=FULL syncs the log on every commit: each write is durable on return.
    // The log is folded into the file every kCheckpointPages pages and cut back afterwards, so it
    // stays a few pages long instead of growing to megabytes.
    const std::string setup = fmt::format(
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "PRAGMA wal_autocheckpoint={};"
        "PRAGMA journal_size_limit={};"
        "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;",
        kCheckpointPages, kCheckpointPages * 4096);
    if (int rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    if (inspection.applicationId == 0) {
        // Files written before the id existed are stamped the first time they open.
        const std::string stamp = fmt::format("PRAGMA application_id={};", kApplicationId);
        if (int rc = sqlite3_exec(db_, stamp.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    }

    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT key, value FROM progress WHERE key = ?1"},
        {&upsert_, "INSERT INTO progress (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM progress WHERE key = ?1"},
    };
    for (const auto& [statement, sql] : statements)
        if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK)
            return fail(rc);
    ReadAll(db_);  // says once which stored values are not integers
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

std::optional<std::string> SqliteStore::MoveAside() {
    const fs::path base = WithSuffix(path_, ".corrupt-" + UtcStamp());
    fs::path target = base;
    std::error_code error;
    for (int n = 2; fs::exists(target, error); ++n) target = WithSuffix(base, fmt::format("-{}", n));

    // Renamed as a set, so the moved file still opens with its own journal if anyone looks into it.
    for (std::string_view suffix : kCompanionSuffixes) {
        const fs::path from = WithSuffix(path_, suffix);
        if (!fs::exists(from, error)) continue;
        fs::rename(from, WithSuffix(target, suffix), error);
        if (error) return fmt::format("'{}': {}", from.string(), error.message());
    }
    movedAside_ = target;
    return std::nullopt;
}

void SqliteStore::KeepInMemory(std::string reason, Entries entries) {
    if (db_) {
        // Leave the file exactly as the last good write left it: no checkpoint on the way out.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
    }
    memory_ = std::move(entries);
    unsaved_ = std::move(reason);
    Report(fmt::format("Progress store '{}': {}. Progress will not be saved this session; the file is left as it is.",
                       path_.string(), unsaved_));
}

SqliteStore::Entries SqliteStore::ReadableEntries() {
    std::error_code error;
    if (!fs::exists(path_, error)) return {};
    // Plain read-only first (sees the log); then as an immutable file, which needs no -shm file
    // and so works in a folder we may not write.
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = UriPath(path_) + options;
        const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                       vfs_.empty() ? nullptr : vfs_.c_str());
        if (rc == SQLITE_OK && Inspect(db).kind == Kind::Ours) {
            Entries entries = ReadAll(db);
            sqlite3_close(db);
            return entries;
        }
        sqlite3_close(db);
    }
    return {};
}

SqliteStore::Entries SqliteStore::ReadAll(sqlite3* db) const {
    Entries entries;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM progress ORDER BY key", -1, &all, nullptr) != SQLITE_OK) return entries;
    while (sqlite3_step(all) == SQLITE_ROW) {
        const std::string key = ColumnText(all, 0);
        if (std::optional<int> value = ValueOf(all, key)) entries.emplace(key, *value);
    }
    sqlite3_finalize(all);
    return entries;
}

std::optional<int> SqliteStore::ValueOf(sqlite3_stmt* statement, std::string_view key) const {
    std::string found;
    switch (sqlite3_column_type(statement, 1)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
        found = fmt::format("{}, outside the 32-bit range", value);
        break;
    }
    case SQLITE_FLOAT: found = fmt::format("the number {}", sqlite3_column_double(statement, 1)); break;
    case SQLITE_TEXT: found = fmt::format("the text \"{}\"", Excerpt(ColumnText(statement, 1))); break;
    case SQLITE_BLOB: found = fmt::format("{} bytes of binary data", sqlite3_column_bytes(statement, 1)); break;
    default: found = "no value"; break;
    }
    if (reportedKeys_.insert(std::string(key)).second)
        Report(fmt::format("Progress store '{}': \"{}\" holds {}, not a 32-bit integer; it reads as unset until written again.",
                           path_.string(), Excerpt(key), found));
    return std::nullopt;
}

std::optional<int> SqliteStore::Read(std::string_view key) const {
    if (!unsaved_.empty()) {
        const auto it = memory_.find(key);
        return it == memory_.end() ? std::nullopt : std::optional<int>(it->second);
    }
    BindKey(select_, key);
    std::optional<int> value;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        value = ValueOf(select_, key);
    } else if (rc != SQLITE_DONE && !readFailureReported_) {
        readFailureReported_ = true;
        Report(fmt::format("Progress store '{}': reading \"{}\" failed ({}); it reads as unset.", path_.string(), Excerpt(key),
                           ErrorText(rc)));
    }
    sqlite3_reset(select_);
    return value;
}

void SqliteStore::Write(std::string_view key, int value) {
    if (unsaved_.empty()) {
        BindKey(upsert_, key);
        sqlite3_bind_int(upsert_, 2, value);
        const std::optional<std::string> error = Run(upsert_);
        if (!error) return;
        KeepInMemory(fmt::format("writing \"{}\" = {} failed ({})", Excerpt(key), value, *error), ReadAll(db_));
    }
    memory_.insert_or_assign(std::string(key), value);
}

void SqliteStore::Erase(std::string_view key) {
    if (unsaved_.empty()) {
        BindKey(delete_, key);
        const std::optional<std::string> error = Run(delete_);
        if (!error) return;
        KeepInMemory(fmt::format("deleting \"{}\" failed ({})", Excerpt(key), *error), ReadAll(db_));
    }
    if (const auto it = memory_.find(key); it != memory_.end()) memory_.erase(it);
}

void SqliteStore::BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::optional<std::string> SqliteStore::Run(sqlite3_stmt* statement) const {
    std::optional<std::string> error;
    if (const int rc = sqlite3_step(statement); rc != SQLITE_DONE) error = ErrorText(rc);
    sqlite3_reset(statement);
    return error;
}

std::string SqliteStore::ErrorText(int code) const {
    std::string text = db_ && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    // The system's error is kept only for these (and may be stale otherwise).
    const int primary = code & 0xFF;
    const int system = db_ && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) ? sqlite3_system_errno(db_) : 0;
    if (system != 0)
        text += fmt::format(": {}", std::strerror(system));
    return text;
}

void SqliteStore::Report(std::string_view line) const {
    if (log_) log_(line);
}

} // namespace engine
