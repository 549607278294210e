#include "platform/storage/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/Debug.h"
#include "platform/storage/SqliteMemory.h"

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // PrefKind
    " value"                   // NULL only for a float that is not a number
    ") WITHOUT ROWID";

std::string Message(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Runs a statement that yields at most one text row and returns that text ("" when none).
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = std::string(sql) + ": " + Message(db);
        return false;
    }
    int rc = sqlite3_step(stmt);
    out.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(text);
    } else if (rc != SQLITE_DONE) {
        error = std::string(sql) + ": " + Message(db);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    return true;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, std::string& error) {
    SqliteMemory::Configure();
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore());
    store->path_ = path;
    sqlite3*& db = store->db_;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = "cannot open " + path + ": " + Message(db);
        return nullptr;
    }
    // A tool reading the file at the same moment must not make a write fail at once.
    sqlite3_busy_timeout(db, 2000);

    std::string result;
    // quick_check first: it is the statement that finds out the file is not a database at all.
    if (!QueryText(db, "PRAGMA quick_check", result, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    if (result != "ok") {
        error = path + ": damaged (" + result + ")";
        return nullptr;
    }
    if (!QueryText(db, "PRAGMA journal_mode=WAL", result, error) || result != "wal") {
        error = path + ": WAL mode refused" + (result.empty() ? "" : " (" + result + ")");
        return nullptr;
    }
    char* message = nullptr;
    const std::string cacheSize = "PRAGMA cache_size=" + std::to_string(SqliteMemory::kCachePages);
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, cacheSize.c_str(), nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = path + ": " + (message ? message : Message(db));
        sqlite3_free(message);
        return nullptr;
    }
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&store->read_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&store->write_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&store->delete_, "DELETE FROM prefs WHERE key = ?1"},
        // Kept prepared too: the analytics outbox commits on every event.
        {&store->begin_, "BEGIN IMMEDIATE"},
        {&store->commit_, "COMMIT"},
        {&store->rollback_, "ROLLBACK"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
            error = path + ": " + Message(db);
            return nullptr;
        }
    }
    return store;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    sqlite3_finalize(read_);
    sqlite3_finalize(write_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_finalize(rollback_);
    sqlite3_close_v2(db_);
}

bool SqlitePrefsStore::Exec(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(stmt);
        return true;
    }
    Debug::LogError(std::string("Prefs: ") + sqlite3_sql(stmt) + " failed in " + path_ + ": " + Message(db_));
    sqlite3_reset(stmt);
    return false;
}

void SqlitePrefsStore::BeginCommit() {
    // IMMEDIATE takes the write lock now, so the change cannot fail half-way for a reader's lock.
    commitBroken_ = !Exec(begin_);
}

void SqlitePrefsStore::EndCommit(bool keep) {
    const bool open = sqlite3_get_autocommit(db_) == 0;
    if (keep && !commitBroken_ && open) {
        if (!Exec(commit_)) {
            if (sqlite3_get_autocommit(db_) == 0) Exec(rollback_);
            Debug::LogError("Prefs: a change was not saved (its commit failed)");
        }
    } else {
        if (open) Exec(rollback_);
        if (keep) Debug::LogError("Prefs: a change was not saved (one of its writes failed)");
    }
    commitBroken_ = false;
    if (saveAfterCommit_) {
        saveAfterCommit_ = false;
        Checkpoint();
    }
}

bool SqlitePrefsStore::Run(sqlite3_stmt* stmt, const char* what, const std::string& key) {
    // A write of a commit whose transaction could not start would save on its own: keep the
    // change whole by writing none of it.
    int rc = InCommit() && commitBroken_ ? SQLITE_ABORT : sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    if (rc == SQLITE_ABORT && commitBroken_) return false;  // already reported
    if (InCommit()) commitBroken_ = true;
    Debug::LogError(std::string("Prefs: could not ") + what + " \"" + key + "\" in " + path_ + ": " +
                    Message(db_));
    return false;
}

// Bindings are SQLITE_STATIC: every statement is stepped, reset and its bindings cleared
// before the call that bound them returns, so the caller's texts outlive their use and SQLite
// need not copy them (an analytics line is written during battles).
std::optional<PrefValue> SqlitePrefsStore::Read(const std::string& key) {
    sqlite3_bind_text(read_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(read_);
    std::optional<PrefValue> value;
    if (rc == SQLITE_ROW) {
        int64_t kind = sqlite3_column_int64(read_, 0);
        int type = sqlite3_column_type(read_, 1);
        if (kind == static_cast<int64_t>(PrefKind::INT) && type == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(read_, 1);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                value = PrefValue(static_cast<int32_t>(v));
        } else if (kind == static_cast<int64_t>(PrefKind::FLOAT) && type == SQLITE_NULL) {
            // SQLite keeps NaN as NULL; a balance that became NaN must read back as NaN.
            value = PrefValue(std::numeric_limits<float>::quiet_NaN());
        } else if (kind == static_cast<int64_t>(PrefKind::FLOAT) &&
                   (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value = PrefValue(static_cast<float>(sqlite3_column_double(read_, 1)));
        } else if (kind == static_cast<int64_t>(PrefKind::TEXT) && type == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(read_, 1);
            int bytes = sqlite3_column_bytes(read_, 1);
            value = PrefValue(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)));
        }
        if (!value)
            Debug::LogWarning("Prefs: key \"" + key + "\" in " + path_ +
                              " holds a value of unknown form (kind " + std::to_string(kind) +
                              "); reading it as absent");
        rc = sqlite3_step(read_);  // SQLITE_DONE: the key is the primary key
    }
    if (rc != SQLITE_DONE)
        Debug::LogError("Prefs: could not read \"" + key + "\" in " + path_ + ": " + Message(db_));
    sqlite3_reset(read_);
    sqlite3_clear_bindings(read_);
    return value;
}

void SqlitePrefsStore::Write(const std::string& key, const PrefValue& value) {
    sqlite3_bind_text(write_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(write_, 2, static_cast<int>(KindOf(value)));
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(write_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f))
            sqlite3_bind_null(write_, 3);
        else
            sqlite3_bind_double(write_, 3, static_cast<double>(*f));
    } else {
        WriteText(key, std::get<std::string>(value));
        return;
    }
    Run(write_, "write", key);
}

void SqlitePrefsStore::WriteText(const std::string& key, const std::string& value) {
    sqlite3_bind_text(write_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(write_, 2, static_cast<int>(PrefKind::TEXT));
    sqlite3_bind_text(write_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Run(write_, "write", key);
}

void SqlitePrefsStore::Delete(const std::string& key) {
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Run(delete_, "delete", key);
}

void SqlitePrefsStore::Save() {
    // Every write is already durable; this folds the WAL back into the main file so that it
    // does not grow over a long session. A checkpoint cannot run inside the open transaction.
    if (InCommit()) {
        saveAfterCommit_ = true;
        return;
    }
    Checkpoint();
}

void SqlitePrefsStore::Checkpoint() {
    int logFrames = 0;
    int checkpointed = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointed);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Debug::LogWarning("Prefs: checkpoint of " + path_ + " failed: " + Message(db_));
}
