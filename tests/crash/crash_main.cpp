// The crash test of the real game: the game binary runs a scripted session through several
// levels in a fresh data folder and is killed with SIGKILL after each of its store commits in
// turn, then at random moments. After every kill the store must open, pass SQLite's integrity
// check and hold exactly the state after some finished commit of the session: no unit, coin or
// level that a finished commit saved may be missing.
//
// The commits are counted by a preloaded probe (commit_probe.c), which also writes the whole
// store after each commit in a first, reference run. Prints a summary and writes it as JSON.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string game, probe, json, work = "build/crash-work";
    int randomKills = 180;
    int jobs = 2;
    int levels = 10;
    unsigned seed = 7;
    std::vector<std::pair<std::string, int>> seedInts;  // integer prefs every session starts with
};

// One store state: key -> "kind type hexvalue". Keys whose values carry the wall clock (the
// reminder book, queued analytics events) are compared by presence and kind only.
using State = std::map<std::string, std::string>;

bool ClockKey(const std::string& key) {
    return key == "_notifications" || key.rfind("evt_", 0) == 0;
}

std::string Row(const std::string& key, const std::string& kind, const std::string& type,
                const std::string& hex) {
    return ClockKey(key) ? kind + " " + type : kind + " " + type + " " + hex;
}

// The session: per level, buy (both kinds, twice), lift and drop a unit, fight, then leave the
// result screen with "no thanks" (twice, in case the battle ran long). Pixels of the default
// 1080x2340 screen, from the top left.
std::string Script(int levels) {
    std::string s;
    for (int lv = 0; lv < levels; ++lv) {
        const int b = 120 + lv * 800;
        auto at = [&](int f, const std::string& step) { s += std::to_string(b + f) + ":" + step + ";"; };
        at(0, "tap:908,2040");
        at(10, "tap:172,2040");
        at(20, "tap:908,2040");
        at(30, "tap:172,2040");
        at(40, "drag:540,1500,540,1400,5");
        at(60, "tap:540,2056");
        at(500, "tap:540,1945");
        at(700, "tap:540,1945");
    }
    return s;
}

int Frames(int levels) {
    return 120 + levels * 800 + 100;
}

struct Run {
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

// A data folder holding the seeded integer prefs (nothing when there are none), in the
// store's own table so that the game opens it as its own.
void SeedFolder(const Options& o, const std::string& dir) {
    fs::create_directories(dir);
    if (o.seedInts.empty()) return;
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/prefs.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
                 " kind INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    for (const auto& [key, value] : o.seedInts) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, 0, ?2)", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, value);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

Run Spawn(const Options& o, const std::string& dir, const std::string& log, long killAt, bool dump,
          int frames, bool script) {
    if (script) SeedFolder(o, dir);
    std::vector<std::string> args = {o.game,       "--headless", "--mute", "--frames", std::to_string(frames),
                                     "--data-dir", dir};
    if (script) {
        args.push_back("--script");
        args.push_back(Script(o.levels));
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("LD_PRELOAD=" + o.probe);
    env.push_back("RUMBLOX_PROBE_LOG=" + log);
    if (killAt > 0) env.push_back("RUMBLOX_PROBE_KILL_AT=" + std::to_string(killAt));
    if (dump) env.push_back("RUMBLOX_PROBE_DUMP=1");
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    run.started = std::chrono::steady_clock::now();
    if (posix_spawn(&run.pid, o.game.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The reference run's log: "commit k", then its rows, then "end".
std::vector<State> ReadStates(const std::string& log) {
    std::vector<State> states(1);  // before the first commit: nothing
    std::ifstream in(log);
    std::string line;
    State current;
    while (std::getline(in, line)) {
        if (line.rfind("commit ", 0) == 0) {
            current.clear();
        } else if (line == "end") {
            states.push_back(current);
        } else {
            std::istringstream row(line);
            std::string key, kind, type, hex;
            std::getline(row, key, '\t');
            std::getline(row, kind, '\t');
            std::getline(row, type, '\t');
            std::getline(row, hex, '\t');
            current[key] = Row(key, kind, type, hex);
        }
    }
    return states;
}

long CountCommits(const std::string& log) {
    std::ifstream in(log);
    std::string line;
    long n = 0;
    while (std::getline(in, line))
        if (line.rfind("commit ", 0) == 0) ++n;
    return n;
}

struct Found {
    bool opened = false;
    std::string integrity;
    State state;
};

Found ReadStore(const std::string& dir) {
    Found f;
    const std::string path = dir + "/prefs.db";
    if (!fs::exists(path)) {
        f.opened = true;
        f.integrity = "ok";
        return f;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return f;
    }
    f.opened = true;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        f.integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    stmt = nullptr;
    // A kill before the table was made leaves a store with nothing in it.
    if (sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value), hex(value) FROM prefs ORDER BY key", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int c) {
                const unsigned char* t = sqlite3_column_text(stmt, c);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            f.state[text(0)] = Row(text(0), text(1), text(2), text(3));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return f;
}

// Units of the saved board in a state (its hex text counted by "posIndex").
int Units(const State& s) {
    auto it = s.find("AllyData");
    if (it == s.end()) return 0;
    const std::string hex = it->second.substr(it->second.rfind(' ') + 1);
    std::string text;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    int n = 0;
    for (size_t at = text.find("posIndex"); at != std::string::npos; at = text.find("posIndex", at + 1)) ++n;
    return n;
}

struct Tally {
    std::mutex m;
    int kills = 0, notPrefix = 0, integrity = 0, unopened = 0, unitsLost = 0, relaunched = 0,
        relaunchFailed = 0;
    int notKilled = 0, lossyKills = 0;
    std::vector<std::string> problems;
    void Problem(const std::string& p) {
        if (problems.size() < 20) problems.push_back(p);
    }
};

// Checks the folder of one kill; `finished` commits were reported done, the state must be the
// one after `finished` or after `finished + 1` (the kill can land between a commit and its line).
void Check(const std::string& what, const std::string& dir, long finished, const std::vector<State>& ref,
           const std::vector<int>& army, Tally& t) {
    Found f = ReadStore(dir);
    std::lock_guard<std::mutex> lock(t.m);
    ++t.kills;
    if (!f.opened) {
        ++t.unopened;
        t.Problem(what + ": the store does not open");
        return;
    }
    if (f.integrity != "ok") {
        ++t.integrity;
        t.Problem(what + ": integrity_check says " + f.integrity);
    }
    const size_t k = static_cast<size_t>(finished);
    const bool atK = k < ref.size() && f.state == ref[k];
    const bool prefix = atK || (k + 1 < ref.size() && f.state == ref[k + 1]);
    if (prefix) {
        const int lost = std::max(0, army[atK ? k : k + 1] - Units(f.state));
        if (lost > 0) ++t.lossyKills;
        t.unitsLost += lost;
    } else {
        ++t.notPrefix;
        const int lost = k < ref.size() ? std::max(0, army[k] - Units(f.state)) : 0;
        if (lost > 0) ++t.lossyKills;
        t.unitsLost += lost;
        t.Problem(what + ": the store is not the state after commit " + std::to_string(finished) +
                  " or the next (" + std::to_string(lost) + " units lost)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--game")
            o.game = v;
        else if (k == "--probe")
            o.probe = v;
        else if (k == "--json")
            o.json = v;
        else if (k == "--work")
            o.work = v;
        else if (k == "--random")
            o.randomKills = std::atoi(v.c_str());
        else if (k == "--jobs")
            o.jobs = std::max(1, std::atoi(v.c_str()));
        else if (k == "--levels")
            o.levels = std::max(1, std::atoi(v.c_str()));
        else if (k == "--seed")
            o.seed = static_cast<unsigned>(std::atoi(v.c_str()));
        else if (k == "--seed-int" && v.find('=') != std::string::npos)
            o.seedInts.emplace_back(v.substr(0, v.find('=')), std::atoi(v.substr(v.find('=') + 1).c_str()));
    }
    if (o.game.empty() || o.probe.empty()) {
        std::fprintf(
            stderr,
            "usage: rumblox_crash --game BIN --probe SO [--random N] [--jobs J] [--levels L] [--seed S]\n"
            "                     [--seed-int KEY=N]... [--work DIR] [--json FILE]\n");
        return 2;
    }
    std::error_code ec;
    fs::remove_all(o.work, ec);
    fs::create_directories(o.work);
    const int frames = Frames(o.levels);

    // The reference session, twice: the second must commit as often (the game is deterministic).
    const std::string refDir = o.work + "/ref", refLog = o.work + "/ref.log";
    Run ref = Spawn(o, refDir, refLog, -1, true, frames, true);
    const int refExit = Wait(ref.pid);
    const double refSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - ref.started).count();
    std::vector<State> states = ReadStates(refLog);
    SeedFolder(o, o.work + "/seeded");
    states[0] = ReadStore(o.work + "/seeded").state;  // what a kill before the first commit leaves
    const long commits = static_cast<long>(states.size()) - 1;
    Run again = Spawn(o, o.work + "/again", o.work + "/again.log", -1, false, frames, true);
    Wait(again.pid);
    const long againCommits = CountCommits(o.work + "/again.log");
    std::printf("crash: reference session of %ld commits in %.2f s (exit %d); again: %ld commits\n", commits,
                refSeconds, refExit, againCommits);

    // A commit never takes more than one unit off the saved board (a merge makes two one): a
    // board written while it was being laid out, unit by unit, would show here, since a kill
    // there keeps the part written so far.
    int shrinks = 0, shrunkUnits = 0;
    for (size_t k = 1; k < states.size(); ++k) {
        const int drop = Units(states[k - 1]) - Units(states[k]);
        if (drop > 1) {
            ++shrinks;
            shrunkUnits += drop - 1;
            std::printf("crash: commit %zu takes the saved board from %d units to %d\n", k,
                        Units(states[k - 1]), Units(states[k]));
        }
    }

    // The army the player had at each commit: while a shrunken board grows back (a lay-out
    // written unit by unit), it is still the one from before; a kill there loses the rest.
    std::vector<int> army(states.size());
    army[0] = Units(states[0]);
    for (size_t k = 1, stretch = 0; k < states.size(); ++k) {
        const int u = Units(states[k]);
        if (!stretch && u < army[k - 1] - 1)
            stretch = 1;
        else if (stretch && u >= army[k - 1])
            stretch = 0;
        army[k] = stretch ? army[k - 1] : u;
    }

    Tally t;
    std::atomic<int> next{0};
    const int total = static_cast<int>(commits) + o.randomKills;
    std::mt19937 rng(o.seed);
    std::vector<double> delays;
    for (int i = 0; i < o.randomKills; ++i)
        delays.push_back(std::uniform_real_distribution<double>(0, refSeconds)(rng));

    auto worker = [&] {
        for (int i = next++; i < total; i = next++) {
            const std::string dir = o.work + "/kill" + std::to_string(i), log = dir + ".log";
            std::string what;
            long finished = 0;
            if (i < commits) {
                what = "kill after commit " + std::to_string(i + 1);
                Run r = Spawn(o, dir, log, i + 1, false, frames, true);
                if (Wait(r.pid) != 128 + SIGKILL) {
                    std::lock_guard<std::mutex> lock(t.m);
                    ++t.notKilled;
                    t.Problem(what + ": the game was not killed there");
                }
                finished = CountCommits(log);
            } else {
                const double delay = delays[static_cast<size_t>(i - commits)];
                what = "kill at " + std::to_string(delay) + " s";
                Run r = Spawn(o, dir, log, -1, false, frames, true);
                std::this_thread::sleep_until(r.started + std::chrono::duration<double>(delay));
                kill(r.pid, SIGKILL);
                Wait(r.pid);
                finished = CountCommits(log);
            }
            Check(what, dir, finished, states, army, t);
            // Every tenth folder is opened again by the game itself, as the next launch would.
            if (i % 10 == 0) {
                Run relaunch = Spawn(o, dir, dir + ".relaunch.log", -1, false, 60, false);
                const int rc = Wait(relaunch.pid);
                std::lock_guard<std::mutex> lock(t.m);
                ++t.relaunched;
                if (rc != 0) {
                    ++t.relaunchFailed;
                    t.Problem(what + ": the game did not start again on the folder (exit " +
                              std::to_string(rc) + ")");
                }
            }
            fs::remove_all(dir, ec);
            fs::remove(log, ec);
            fs::remove(dir + ".relaunch.log", ec);
        }
    };
    std::vector<std::thread> pool;
    for (int j = 0; j < o.jobs; ++j) pool.emplace_back(worker);
    for (auto& th : pool) th.join();

    const bool ok = refExit == 0 && commits > 0 && againCommits == commits && shrinks == 0 &&
                    t.notPrefix == 0 && t.unitsLost == 0 && t.integrity == 0 && t.unopened == 0 &&
                    t.notKilled == 0 && t.relaunchFailed == 0;
    for (const auto& p : t.problems) std::printf("crash: %s\n", p.c_str());
    std::printf(
        "crash: %d kills (%ld after each commit, %d at random moments): %d not a commit prefix, %d kills "
        "lost %d units, "
        "%d integrity failures, %d stores that would not open, %d of %d relaunches failed; %d commits shrink "
        "the "
        "saved board (%d units)\n",
        t.kills, commits, o.randomKills, t.notPrefix, t.lossyKills, t.unitsLost, t.integrity, t.unopened,
        t.relaunchFailed, t.relaunched, shrinks, shrunkUnits);
    if (!o.json.empty()) {
        std::ofstream j(o.json);
        j << "{\"ok\":" << (ok ? "true" : "false") << ",\"commits\":" << commits << ",\"kills\":" << t.kills
          << ",\"randomKills\":" << o.randomKills << ",\"notPrefix\":" << t.notPrefix
          << ",\"lossyKills\":" << t.lossyKills << ",\"unitsLost\":" << t.unitsLost
          << ",\"integrityFailures\":" << t.integrity << ",\"unopened\":" << t.unopened
          << ",\"relaunches\":" << t.relaunched << ",\"relaunchFailures\":" << t.relaunchFailed
          << ",\"boardShrinks\":" << shrinks << ",\"shrunkUnits\":" << shrunkUnits
          << ",\"deterministic\":" << (againCommits == commits ? "true" : "false") << "}\n";
    }
    std::printf("crash: %s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
