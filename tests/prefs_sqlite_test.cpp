// Durability of the native store: every write is on disk when the setter returns.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/Debug.h"
#include "log_capture.h"
#include "platform/storage/PrefsStorage.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "prefs_test_util.h"
#include "process_test_util.h"

namespace {

// Runs the SQLite store against real files in temporary folders and checks them from outside the
// writer: through a second connection, by reopening, or after killing a forked child. In the kill
// tests the child reports a finished write on a pipe once the store call has returned, so the
// parent counts reports, kills, and then opens the file itself to compare. The last tests cover
// the layer above: the fallback to memory, the creation of the folder and the choice of the data
// folder.
std::string DbPath(const TempDir& dir) {
    return dir.path + "/" + SqlitePrefsStore::fileName;
}

// EXPECT_TRUE records the failure with the store's own message but does not end the test, so a
// null pointer can come back. Callers that go on to use the store in a longer test stop on it with
// ASSERT_TRUE.
std::unique_ptr<SqlitePrefsStore> OpenOrFail(const std::string& path) {
    std::string error;
    auto store = SqlitePrefsStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    return store;
}

// Reads through a connection of its own, so it sees what is committed and nothing the writer still
// holds back. A failed prepare, or a query without a row, leaves "<error>" in place, which then
// shows up in the failed comparison. The text is copied before sqlite3_finalize because the column
// pointer dies with the statement, and the statement goes before sqlite3_close, which refuses
// while one is open.
std::string QueryOne(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

TEST(SqlitePrefsStore, AWriteIsCommittedBeforeTheSetterReturns) {
    TempDir dir;
    auto store = OpenOrFail(DbPath(dir));
    ASSERT_TRUE(store);
    store->SetFloat("coin", 500.0f);
    // Another connection sees it while the writer is still open and has never saved.
    EXPECT_EQ(QueryOne(DbPath(dir), "SELECT value FROM prefs WHERE key = 'coin'"), "500.0");
    // Write-ahead logging is recorded in the database file, so a fresh connection reports the mode
    // the writer chose.
    EXPECT_EQ(QueryOne(DbPath(dir), "PRAGMA journal_mode"), "wal");
}

TEST(SqlitePrefsStore, ValuesSurviveReopeningWithoutSave) {
    TempDir dir;
    {
        // The inner scope destroys this store before the second one opens; the values below can
        // therefore come from nowhere but the file.
        auto store = OpenOrFail(DbPath(dir));
        store->SetInt("lv", 7);
        store->SetString("AllyData", R"({"liAOData":[]})");
    }
    auto store = OpenOrFail(DbPath(dir));
    EXPECT_EQ(store->GetInt("lv", 0), 7);
    EXPECT_EQ(store->GetString("AllyData", ""), R"({"liAOData":[]})");
}

TEST(SqlitePrefsStore, SaveFoldsTheLogIntoTheFile) {
    TempDir dir;
    auto store = OpenOrFail(DbPath(dir));
    for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
    const std::string wal = DbPath(dir) + "-wal";
    ASSERT_TRUE(std::filesystem::exists(wal));
    EXPECT_GT(std::filesystem::file_size(wal), 0u);
    store->Save();
    // The log is emptied but still exists while the store is open: file_size would throw if it
    // were gone. Reading k49 afterwards shows that the last write moved into the main file and was
    // not cut away with the log.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_EQ(store->GetInt("k49", 0), 49);
}

// A child process writes keys one by one and reports each finished write on a pipe; it is
// killed with SIGKILL in the middle of its run. Every write it reported must be there when the
// file is opened again, as at the next launch.
TEST(SqlitePrefsStore, WritesSurviveSigkill) {
    TempDir dir;
    const std::string path = DbPath(dir);
    int readFd = -1;
    pid_t child = ForkWithPipe(readFd, [&](int wfd) {
        std::string error;
        // Opened inside the child, after the fork, because an SQLite connection must not be
        // carried across a fork.
        auto store = SqlitePrefsStore::Open(path, error);
        if (!store) _exit(2);
        for (int i = 0; i < 1000; ++i) {
            store->SetInt("k" + std::to_string(i), i);
            store->SetString("t" + std::to_string(i), "text " + std::to_string(i));
            // The parent counts bytes and ignores their value. One byte stands for a pair of
            // writes and is sent after both setters have returned, so 25 bytes promise k0 to k24
            // and t0 to t24.
            unsigned char done = static_cast<unsigned char>(i % 256);
            if (write(wfd, &done, 1) != 1) _exit(3);
        }
    });
    ASSERT_GE(child, 0);
    int reported = 0;
    unsigned char byte;
    while (reported < 25 && read(readFd, &byte, 1) == 1) ++reported;
    ASSERT_EQ(reported, 25) << "the child stopped early";
    ASSERT_TRUE(KillAndReap(child));
    while (read(readFd, &byte, 1) == 1) ++reported;  // writes finished before the kill landed
    close(readFd);

    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    // Checks the reported pairs and no further: the child may have been killed after finishing
    // another write but before reporting it, and that one is allowed to be there or not.
    for (int i = 0; i < reported; ++i) {
        ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i) << "write " << i << " of " << reported;
        ASSERT_EQ(store->GetString("t" + std::to_string(i), ""), "text " + std::to_string(i));
    }
}

// A child process runs commits of several writes, each leaving the same number under every
// key; it is killed with SIGKILL inside a commit (deterministically, half-way through its
// writes) and at random moments. The file must hold whole commits only, and every commit the
// child reported finished.
TEST(SqlitePrefsStore, ACommitSurvivesSigkillWholeOrNotAtAll) {
    constexpr int kKeys = 6;
    auto runChild = [](const std::string& path, int wfd, int stopInsideCommit) {
        std::string error;
        auto store = SqlitePrefsStore::Open(path, error);
        if (!store) _exit(2);
        for (int i = 1;; ++i) {
            store->Commit([&] {
                for (int k = 0; k < kKeys; ++k) {
                    store->SetInt("k" + std::to_string(k), i);
                    // With six keys this is true at k == 3, after k0 to k3 are written and before
                    // k4, k5 and the text. The child then sleeps with the commit open, so the kill
                    // is certain to land inside it.
                    if (i == stopInsideCommit && k == kKeys / 2) {
                        unsigned char inside = 0xFF;
                        if (write(wfd, &inside, 1) != 1) _exit(3);
                        for (;;) pause();
                    }
                }
                // The length is tied to the commit number, so the text can be checked against the
                // keys: commit 20 leaves 800 characters, commit 97 leaves none. Changing lengths
                // also make the row grow and shrink between commits.
                store->SetString("text", std::string(static_cast<size_t>(i % 97) * 40, 'x'));
            });
            int32_t done = i;
            // Sent after Commit has returned; a number the parent reads is a promise that this
            // commit is on disk.
            if (write(wfd, &done, sizeof done) != sizeof done) _exit(3);
        }
    };
    // stopInsideCommit 0: killed at a random moment after the child reported `target` commits.
    struct Run {
        int stopInsideCommit;
        int target;
        int sleepMicros;
    } runs[] = {{1, 0, 0}, {7, 6, 0}, {0, 3, 0}, {0, 20, 150}, {0, 40, 700}, {0, 5, 2000}, {0, 60, 50}};
    for (const Run& run : runs) {
        SCOPED_TRACE(testing::Message() << "stop " << run.stopInsideCommit << " target " << run.target);
        TempDir dir;
        const std::string path = DbPath(dir);
        int readFd = -1;
        pid_t child = ForkWithPipe(readFd, [&](int wfd) { runChild(path, wfd, run.stopInsideCommit); });
        ASSERT_GE(child, 0);
        int32_t reported = 0;
        bool inside = false;
        auto readReport = [&] {
            unsigned char first;
            if (read(readFd, &first, 1) != 1) return false;
            if (first == 0xFF) return inside = true, true;
            unsigned char rest[3];
            if (read(readFd, rest, 3) != 3) return false;
            int32_t n;
            unsigned char bytes[4] = {first, rest[0], rest[1], rest[2]};
            std::memcpy(&n, bytes, 4);
            reported = n;
            return true;
        };
        // A run that stops inside a commit reads until the marker arrives and ignores its target.
        // The other runs read until enough commits are reported, then let the child go on for
        // sleepMicros so the kill falls at an arbitrary point.
        while (!inside && (run.stopInsideCommit != 0 || reported < run.target) && readReport()) {
        }
        ASSERT_TRUE(run.stopInsideCommit == 0 ? reported >= run.target : inside) << "the child stopped early";
        if (run.sleepMicros) usleep(static_cast<useconds_t>(run.sleepMicros));
        ASSERT_TRUE(KillAndReap(child));
        // Picks up reports still in the pipe at the kill. The child held the last write end, so
        // its death brings end of file and ends the loop.
        while (!inside && readReport()) {
        }
        close(readFd);

        EXPECT_EQ(QueryOne(path, "PRAGMA integrity_check"), "ok");
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        const int32_t got = store->GetInt("k0", 0);
        if (run.stopInsideCommit) {
            // Stopping inside commit 7 must leave 6 under the keys; stopping inside commit 1 must
            // leave the default 0, since no commit ever finished.
            EXPECT_EQ(got, run.stopInsideCommit - 1) << "nothing of the cut commit";
        }
        EXPECT_GE(got, reported) << "a finished commit was lost";
        // One more than reported is legal: the child can die between the end of a commit and the
        // report of it.
        EXPECT_LE(got, reported + 1);
        for (int k = 1; k < kKeys; ++k) EXPECT_EQ(store->GetInt("k" + std::to_string(k), 0), got) << k;
        EXPECT_EQ(store->GetString("text", "").size(), static_cast<size_t>(got % 97) * 40);
    }
}

TEST(SqlitePrefsStore, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
    TempDir dir;
    const std::string path = DbPath(dir);
    const std::string junk = "this was never a database, but it is somebody's file";
    std::ofstream(path) << junk;
    std::string error;
    EXPECT_FALSE(SqlitePrefsStore::Open(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;

    LogCapture log;
    // The refusal seen above is turned into a usable store here, so the caller gets a non-null
    // pointer and one log line in place of an error.
    auto store = OpenPrefsStore(dir.path);
    ASSERT_TRUE(store);
    EXPECT_EQ(log.Count("kept in memory only"), 1);
    store->SetInt("lv", 3);  // the game goes on in memory
    EXPECT_EQ(store->GetInt("lv", 0), 3);
    // Read after the fallback store has taken a write, so the comparison covers the refused
    // opening as well as later use.
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST(PrefsStorage, OpenPrefsStoreCreatesTheFolderAndTheFile) {
    TempDir dir;
    const std::string folder = dir.path + "/deeper/rumblox";
    {
        auto store = OpenPrefsStore(folder);
        store->SetInt("lv", 1);
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + SqlitePrefsStore::fileName));
    EXPECT_EQ(OpenPrefsStore(folder)->GetInt("lv", 0), 1);
}

TEST(PrefsStorage, DefaultDataFolderFollowsXdg) {
    // Restores one environment variable at the end of the test, including when an assertion ends
    // it early. The optional tells a variable that was unset from one that was empty, and the
    // value is copied because a later setenv may invalidate what getenv returned.
    struct EnvGuard {
        std::string name;
        std::optional<std::string> old;
        explicit EnvGuard(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) old = v;
        }
        ~EnvGuard() {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    } xdg("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/rumblox"},
        {nullptr, "/home/p", "/home/p/.local/share/rumblox"},
        {"", "/home/p", "/home/p/.local/share/rumblox"},
        {"relative/dir", "/home/p", "/home/p/.local/share/rumblox"},  // invalid by the XDG rules
    };
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
