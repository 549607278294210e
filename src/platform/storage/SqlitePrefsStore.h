// The native prefs store: one SQLite file in WAL mode. Each write is its own committed
// transaction with synchronous=FULL, so a value is on disk when the setter returns: a killed
// process or a power cut loses nothing already written. Commit(fn) wraps fn's writes in one
// transaction instead. Save() checkpoints the WAL into the main file. Keys and values are always bound as parameters. Values never reach the log (a
// cached remote value may be a secret); keys do. SQLite's memory and page cache: SqliteMemory.h.
#pragma once
#include <memory>
#include <string>

#include "engine/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePrefsStore final : public IPrefsStore {
public:
    static constexpr const char* fileName = "prefs.db";

    // Opens or creates the file. A file that is not a sound prefs database is refused
    // (nothing is written to it) with the reason in `error`.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, std::string& error);
    ~SqlitePrefsStore() override;

    std::optional<PrefValue> Read(const std::string& key) override;
    void Write(const std::string& key, const PrefValue& value) override;
    void WriteText(const std::string& key, const std::string& value) override;
    void Delete(const std::string& key) override;
    void Save() override;

    const std::string& path() const { return path_; }

protected:
    void BeginCommit() override;
    void EndCommit(bool keep) override;

private:
    SqlitePrefsStore() = default;
    bool Run(sqlite3_stmt* stmt, const char* what, const std::string& key);
    bool Exec(sqlite3_stmt* stmt);
    void Checkpoint();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::string path_;
    bool commitBroken_ = false;      // a statement of the open transaction failed
    bool saveAfterCommit_ = false;   // Save() was called inside a commit
};
