/* Preloaded into the game by the crash test (LD_PRELOAD). It watches the game's SQLite calls
 * and counts the store's commits: a write statement that finishes outside a transaction, or a
 * COMMIT (run by sqlite3_exec or as a prepared statement). After each one it can
 *   - append the whole prefs table to RUMBLOX_PROBE_LOG (RUMBLOX_PROBE_DUMP=1, the reference run),
 *   - append the commit's number to RUMBLOX_PROBE_LOG (the kill runs),
 *   - kill the process with SIGKILL right after commit number RUMBLOX_PROBE_KILL_AT.
 * The line goes out before the kill, so the test knows which commits finished. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

typedef int (*step_fn)(sqlite3_stmt*);
typedef int (*exec_fn)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);

static long commits;
static long kill_at = -1;
static int log_fd = -2;
static int dump;

static void setup(void) {
    if (log_fd != -2) return;
    const char* path = getenv("RUMBLOX_PROBE_LOG");
    log_fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    const char* k = getenv("RUMBLOX_PROBE_KILL_AT");
    kill_at = k ? atol(k) : -1;
    dump = getenv("RUMBLOX_PROBE_DUMP") != NULL;
}

static void put(const char* text, size_t n) {
    while (n > 0) {
        ssize_t w = write(log_fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= (size_t)w;
    }
}

static void dump_table(sqlite3* db) {
    static step_fn real_step;
    if (!real_step) real_step = (step_fn)dlsym(RTLD_NEXT, "sqlite3_step");
    sqlite3_stmt* stmt = NULL;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value), hex(value) FROM prefs ORDER BY key", -1,
                           &stmt, NULL) != SQLITE_OK)
        return;
    while (real_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c) {
            const char* t = (const char*)sqlite3_column_text(stmt, c);
            if (c) put("\t", 1);
            if (t) put(t, strlen(t));
        }
        put("\n", 1);
    }
    sqlite3_finalize(stmt);
}

static void committed(sqlite3* db) {
    setup();
    ++commits;
    if (log_fd >= 0) {
        char line[64];
        int n = snprintf(line, sizeof line, "commit %ld\n", commits);
        put(line, (size_t)n);
        if (dump) {
            dump_table(db);
            put("end\n", 4);
        }
    }
    if (commits == kill_at) kill(getpid(), SIGKILL);
}

int sqlite3_step(sqlite3_stmt* stmt) {
    static step_fn real;
    if (!real) real = (step_fn)dlsym(RTLD_NEXT, "sqlite3_step");
    int rc = real(stmt);
    sqlite3* db = sqlite3_db_handle(stmt);
    if (rc == SQLITE_DONE && sqlite3_get_autocommit(db)) {
        /* SQLite calls a prepared COMMIT read-only (it writes no table itself), so it is told
         * by its text: the store keeps its BEGIN and COMMIT prepared. */
        const char* sql = sqlite3_sql(stmt);
        if (!sqlite3_stmt_readonly(stmt) || (sql && strncasecmp(sql, "COMMIT", 6) == 0)) committed(db);
    }
    return rc;
}

int sqlite3_exec(sqlite3* db, const char* sql, int (*cb)(void*, int, char**, char**), void* arg, char** err) {
    static exec_fn real;
    if (!real) real = (exec_fn)dlsym(RTLD_NEXT, "sqlite3_exec");
    int rc = real(db, sql, cb, arg, err);
    if (rc == SQLITE_OK && sql && strncasecmp(sql, "COMMIT", 6) == 0) committed(db);
    return rc;
}
