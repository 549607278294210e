/*
 * Plays many seeded runs in forked worker processes, condenses them to one row per level, judges
 * the rows against the economy's goals and writes the result out. Run parses the options, has the
 * design checked and builds a job list with the coins-only runs first and the advertisement runs
 * behind them; the later split of the results relies on that order. Workers send each run through
 * a pipe as one JSON line tagged with its job index, so it lands in the same place whichever
 * worker finishes first. Aggregate then turns the runs into the rows that Goals, Markdown, RowJson
 * and Plot read.
 */
#include "app/sim/BalanceReport.h"

#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/ReferencePlayer.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "records/ConfigLvDesign.h"
#include "records/LevelDesignCheck.h"
#include "records/RemoteConfig.h"

// Handed to posix_spawnp so that gnuplot inherits this process's environment; POSIX leaves the
// declaration to the program.
extern char** environ;

namespace BalanceReport {
namespace {

// The defaults are repeated in the text of Help, so a change here needs the same change there.
struct Options {
    int seeds = 200;
    int adSeeds = 5;
    int probeSeeds = 20;
    int levels = 60;
    int jobs = 0;  // 0: one per core this process may run on
    uint64_t firstSeed = 1;
    int maxTries = 30;
    std::string design;  // empty: the packed design
    std::string out = "build/balance";
    bool plot = true;
};

// One run to play: a seed with a profile.
struct Job {
    uint64_t seed;
    bool watchAds;
    // Run sets this for coins-only jobs alone, so the rows of the advertisement profile have a
    // probed count of 0.
    bool probe;
};

// JSON has no infinity: amounts that overflowed travel as text.
Json::Value Amount(double v) {
    if (std::isfinite(v)) return v;
    return v != v ? "nan" : v > 0 ? "inf" : "-inf";
}
// The reverse of Amount. A value that is neither a number nor one of the two infinity texts
// becomes NaN.
double AmountOf(const Json::Value& j) {
    if (j.is_number()) return j.get<double>();
    const std::string t = j.is_string() ? j.get<std::string>() : "nan";
    if (t == "inf") return HUGE_VAL;
    if (t == "-inf") return -HUGE_VAL;
    return std::nan("");
}

// These short keys are the format between worker and parent: Aggregate looks fields up by the same
// names, so a rename has to be made on both sides.
Json::Value LevelJson(const ReferencePlay::Level& l) {
    Json::Value j;
    j["i"] = l.index;
    j["tries"] = l.tries;
    j["passed"] = l.passed;
    j["first"] = l.firstBattleSeconds;
    j["secs"] = l.battleSeconds;
    j["before"] = Amount(l.balanceBefore);
    j["after"] = Amount(l.balanceAfter);
    j["dino"] = Amount(l.dinoPrice);
    j["char"] = Amount(l.charPrice);
    j["bought"] = l.bought;
    j["ads"] = l.adUnits;
    j["best"] = l.bestUnit;
    j["units"] = l.armyUnits;
    j["ahp"] = Amount(l.armyHp);
    j["aatk"] = Amount(l.armyAtk);
    j["ehp"] = Amount(l.enemyHp);
    j["eatk"] = Amount(l.enemyAtk);
    // The key is left out when there is no verdict, and Aggregate counts a run as probed only if
    // the key is there.
    if (l.halfArmyWins) j["half"] = *l.halfArmyWins;
    return j;
}

// A worker plays its share of the jobs and writes one JSON line per run to `fd`.
void Work(const std::vector<Job>& jobs, size_t worker, size_t workers, const Options& o,
          const std::optional<std::string>& design, int fd) {
    Debug::SetQuiet(true);
    std::string buffer;
    // Jobs are dealt out in strides: of 3 workers, worker 1 plays jobs 1, 4, 7 and so on. The
    // slower advertisement runs sit together at the end of the list, and this spreads them over
    // the workers.
    for (size_t k = worker; k < jobs.size(); k += workers) {
        ReferencePlayerOptions po;
        po.seed = jobs[k].seed;
        po.levels = o.levels;
        po.watchAds = jobs[k].watchAds;
        po.probe = jobs[k].probe;
        po.maxTries = o.maxTries;
        po.lvDesign = design;
        const ReferencePlay play = ReferencePlayer::Play(po);
        Json::Value line;
        // The index in the whole list, not in this worker's share, because the parent stores the
        // result under it.
        line["job"] = k;
        line["stop"] = play.stop;
        Json::Value levels = Json::Value::array();
        for (const ReferencePlay::Level& l : play.levels) levels.push_back(LevelJson(l));
        line["levels"] = std::move(levels);
        // RunJobs splits the stream at newlines, so the dump itself has to stay on one line.
        buffer = Json::Dump(line) + "\n";
        // A write to a pipe may take only part of the buffer, so the loop goes on from what was
        // accepted. On failure the worker gives up its remaining jobs, whose results then stay
        // null in the parent.
        for (size_t done = 0; done < buffer.size();) {
            const ssize_t n = write(fd, buffer.data() + done, buffer.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    Engine::Reset();
}

int Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts just the cores this process is allowed to use, which can be fewer
    // than the machine has, for instance under taskset.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)) > 0 ? static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))
                                                           : 1;
}

// Runs every job over `workers` forked processes; the lines come back indexed by job.
std::vector<Json::Value> RunJobs(const std::vector<Job>& jobs, int workers, const Options& o,
                                 const std::optional<std::string>& design) {
    // A job that delivers no readable line keeps its null value; Aggregate skips it and Run
    // records "no result" for a coins-only one.
    std::vector<Json::Value> results(jobs.size());
    std::vector<std::pair<pid_t, int>> children;
    // A fork copies unwritten stdio buffers, and text still pending here could then be printed a
    // second time by a child.
    std::fflush(nullptr);
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        // Without a pipe no further workers start. The stride stays fixed by `workers`, so the
        // shares of those not started are not taken over by the others.
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Work(jobs, static_cast<size_t>(w), static_cast<size_t>(workers), o, design, fds[1]);
            close(fds[1]);
            // Leaves without running the exit handlers or flushing the stdio buffers that were
            // copied from the parent.
            _exit(0);
        }
        // The parent has to drop its write end: read reports the end of the stream only once every
        // copy is closed. Doing it before the next fork also keeps later children from inheriting
        // one.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        children.emplace_back(pid, fds[0]);
    }
    // All pipes are drained together: a worker must never wait on a full pipe.
    std::vector<std::string> texts(children.size());
    // The entries of `fds`, `texts` and `children` share one index per worker, so none of them may
    // be reordered or shortened while draining.
    std::vector<pollfd> fds;
    for (const auto& child : children) fds.push_back({child.second, POLLIN, 0});
    size_t open = fds.size();
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t c = 0; c < fds.size(); ++c) {
            // poll ignores a negative descriptor and clears its revents, so finished workers are
            // passed over. A hang-up still leads to a read, since the pipe may hold data after the
            // worker has gone.
            if (fds[c].fd < 0 || !(fds[c].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[1 << 16];
            const ssize_t n = read(fds[c].fd, chunk, sizeof chunk);
            // One read takes at most 64 KiB; whatever is left makes the next poll return at once.
            if (n > 0) {
                texts[c].append(chunk, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[c].fd);
                // Marks the entry as finished in place instead of erasing it, which keeps the
                // shared index intact.
                fds[c].fd = -1;
                --open;
            }
        }
    }
    // Reaping comes after the drain: waiting first could block for good on a worker that is itself
    // blocked on a full pipe. The exit status is not used; only the lines a worker delivered
    // count.
    for (size_t c = 0; c < children.size(); ++c) {
        int status = 0;
        waitpid(children[c].first, &status, 0);
        std::istringstream lines(texts[c]);
        std::string line;
        while (std::getline(lines, line)) {
            std::string error;
            // A last line cut short by a worker that died does not parse and is dropped, which
            // leaves its job null.
            if (std::optional<Json::Value> v = Json::Parse(line, error)) {
                // The index is read before the value is moved into its slot.
                const size_t k = (*v)["job"].get<size_t>();
                if (k < results.size()) results[k] = std::move(*v);
            }
        }
    }
    return results;
}

// Takes a copy because it sorts. An even count averages the middle two: for 1, 2, 4, 10 the result
// is (2 + 4) / 2 = 3. An empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
// Picks an existing value and rounds the position up instead of interpolating. With q = 0.95 and
// 200 values the position is 0.95 * 199 = 189.05, so index 190 is taken; with 20 values it is
// 18.05, so index 19, the largest.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(std::ceil(q * static_cast<double>(v.size() - 1)))];
}
// The 0 for an empty list is what a level that runs reached but none passed shows as its highest
// balance and tries.
double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}
double Min(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Per level, over every run of one profile that reached it.
struct Row {
    // Counted from 1, so a level's row is found at index level - 1.
    int level = 0;
    int lvInfo = 0;
    // `reached` counts the runs with a record for the level, passed or not, and is the base for
    // the shares of the other three. A run that ended earlier is therefore not held against the
    // levels after its end.
    int reached = 0, passed = 0, firstWins = 0, within3 = 0;
    // The mean and maximum of tries cover passed runs only, while battleSeconds is the average
    // over single fights, lost ones included.
    double triesMean = 0, triesMax = 0, battleSeconds = 0, firstBattleSeconds = 0;
    double before = 0, after = 0, growthMedian = 0, growthP95 = 0, growthMax = 0;
    double afterMax = 0;
    double dino = 0, chr = 0;
    double boughtMin = 0, boughtMedian = 0, adUnits = 0;
    double bestMedian = 0, bestMin = 0, units = 0;
    // `strength` is the median of the ratios of the single runs, which can differ from the ratio
    // of the medians stored beside it.
    double armyHp = 0, armyAtk = 0, enemyHp = 0, enemyAtk = 0, strength = 0;
    int probed = 0, halfWins = 0;
    bool finite = true;
};

// Returns exactly `levels` rows, including those no run reached, so that both profiles can be
// matched by index.
std::vector<Row> Aggregate(const std::vector<Json::Value>& runs, int levels,
                           const std::vector<LvData>& design) {
    std::vector<Row> rows;
    for (int i = 0; i < levels; ++i) {
        Row r;
        r.level = i + 1;
        // Past the design's end its last entry is used: with 50 designed levels, i = 55 gives
        // min(55, 49) = 49.
        r.lvInfo =
            design.empty() ? 0 : design[std::min<size_t>(static_cast<size_t>(i), design.size() - 1)].lvInfo;
        std::vector<double> tries, growth, before, after, dino, chr, bought, ads, best, units, ahp, aatk, ehp,
            eatk, ratio;
        double secs = 0, firstSecs = 0, battles = 0;
        for (const Json::Value& run : runs) {
            // A run has one record per level it started. One that ended on level 12 has 12 records
            // and counts for levels 1 to 12; a null result counts for none.
            if (!run.contains("levels") || static_cast<int>(run["levels"].size()) <= i) continue;
            const Json::Value& l = run["levels"][static_cast<size_t>(i)];
            ++r.reached;
            const bool passed = l["passed"].get<bool>();
            const int t = l["tries"].get<int>();
            // A run stuck at the limit of tries shows up as a lower pass share and does not enter
            // the mean of tries.
            if (passed) {
                ++r.passed;
                tries.push_back(t);
                if (t == 1) ++r.firstWins;
                if (t <= 3) ++r.within3;
            }
            secs += l["secs"].get<double>();
            firstSecs += l["first"].get<double>();
            battles += t;
            const double b = AmountOf(l["before"]), a = AmountOf(l["after"]);
            // Once a single run has a balance or price that is not finite, the whole row stays
            // marked.
            r.finite = r.finite && std::isfinite(a) && std::isfinite(b) &&
                       std::isfinite(AmountOf(l["dino"])) && std::isfinite(AmountOf(l["char"]));
            before.push_back(b);
            // A run that broke off inside a level never got its balance after that level set, so
            // only passed runs contribute here.
            if (passed) {
                after.push_back(a);
                // The factor by which the level multiplied the balance: 200 before and 500 after
                // gives 2.5. An empty balance beforehand has no factor and is entered as 0.
                growth.push_back(b > 0 ? a / b : 0);
            }
            dino.push_back(AmountOf(l["dino"]));
            chr.push_back(AmountOf(l["char"]));
            bought.push_back(l["bought"].get<double>());
            ads.push_back(l["ads"].get<double>());
            best.push_back(l["best"].get<double>());
            units.push_back(l["units"].get<double>());
            ahp.push_back(AmountOf(l["ahp"]));
            aatk.push_back(AmountOf(l["aatk"]));
            ehp.push_back(AmountOf(l["ehp"]));
            eatk.push_back(AmountOf(l["eatk"]));
            const double enemy = AmountOf(l["ehp"]) * AmountOf(l["eatk"]);
            // Strength is hit points times attack on each side: 200 * 30 against 100 * 20 is 6000
            // / 2000 = 3. An enemy product that is not above zero gives 0 instead of a division by
            // zero.
            ratio.push_back(enemy > 0 ? AmountOf(l["ahp"]) * AmountOf(l["aatk"]) / enemy : 0);
            if (l.contains("half")) {
                ++r.probed;
                r.halfWins += l["half"].get<bool>() ? 1 : 0;
            }
        }
        // The row is added with its zeros to keep the index in step with the level, and this also
        // guards the division by `reached` below. Readers must test `reached` before they trust
        // the figures.
        if (r.reached == 0) {
            rows.push_back(r);
            continue;
        }
        r.triesMean = tries.empty() ? 0 : [&] {
            double s = 0;
            for (double t : tries) s += t;
            return s / static_cast<double>(tries.size());
        }();
        r.triesMax = Max(tries);
        // Total seconds over total fights: a run with 3 tries in 90 s adds 3 fights, so it weighs
        // more than one that won at once.
        r.battleSeconds = battles > 0 ? secs / battles : 0;
        r.firstBattleSeconds = firstSecs / r.reached;
        r.before = Median(before);
        r.after = Median(after);
        r.afterMax = Max(after);
        r.growthMedian = Median(growth);
        r.growthP95 = Quantile(growth, 0.95);
        r.growthMax = Max(growth);
        r.dino = Median(dino);
        r.chr = Median(chr);
        r.boughtMin = Min(bought);
        r.boughtMedian = Median(bought);
        r.adUnits = Median(ads);
        r.bestMedian = Median(best);
        r.bestMin = Min(best);
        r.units = Median(units);
        r.armyHp = Median(ahp);
        r.armyAtk = Median(aatk);
        r.enemyHp = Median(ehp);
        r.enemyAtk = Median(eatk);
        r.strength = Median(ratio);
        rows.push_back(r);
    }
    return rows;
}

// Shortens by size for the table: 1234567 becomes 1.23e+06, 1234.6 becomes 1235, 0.4567 becomes
// 0.46, and whole numbers below a million keep all their digits.
std::string Num(double v) {
    if (!std::isfinite(v)) return v != v ? "NaN" : "inf";
    char buf[32];
    const double a = std::fabs(v);
    if (a >= 1e6)
        std::snprintf(buf, sizeof buf, "%.3g", v);
    else if (a >= 100 || v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}
// 19 of 20 gives 95 and 1 of 3 gives 33. An empty base prints a dash, so that it cannot be taken
// for 0 %.
std::string Pct(int part, int whole) {
    return whole > 0 ? Num(std::round(100.0 * part / whole)) : "-";
}

// The shares are fractions from 0 to 1 here, while the Markdown table prints the same counts as
// percentages.
Json::Value RowJson(const Row& r) {
    Json::Value j;
    j["level"] = r.level;
    j["lvInfo"] = r.lvInfo;
    j["runs"] = r.reached;
    j["passed"] = r.passed;
    j["winFirstTry"] = r.reached ? static_cast<double>(r.firstWins) / r.reached : 0.0;
    j["passedWithin3"] = r.reached ? static_cast<double>(r.within3) / r.reached : 0.0;
    j["triesMean"] = r.triesMean;
    j["triesMax"] = r.triesMax;
    j["battleSeconds"] = r.battleSeconds;
    j["firstBattleSeconds"] = r.firstBattleSeconds;
    j["balanceBefore"] = Amount(r.before);
    j["balanceAfter"] = Amount(r.after);
    j["balanceAfterMax"] = Amount(r.afterMax);
    j["growthMedian"] = Amount(r.growthMedian);
    j["growthP95"] = Amount(r.growthP95);
    j["growthMax"] = Amount(r.growthMax);
    j["dinoPrice"] = Amount(r.dino);
    j["charPrice"] = Amount(r.chr);
    j["boughtMin"] = r.boughtMin;
    j["boughtMedian"] = r.boughtMedian;
    j["adUnits"] = r.adUnits;
    j["bestUnit"] = r.bestMedian;
    j["bestUnitMin"] = r.bestMin;
    j["armyUnits"] = r.units;
    j["armyHp"] = Amount(r.armyHp);
    j["armyAtk"] = Amount(r.armyAtk);
    j["enemyHp"] = Amount(r.enemyHp);
    j["enemyAtk"] = Amount(r.enemyAtk);
    j["strengthRatio"] = Amount(r.strength);
    // Left out when nothing was probed, so a 0 in the report means that the half army fought and
    // did not win.
    if (r.probed) j["halfArmyWins"] = static_cast<double>(r.halfWins) / r.probed;
    j["finite"] = r.finite;
    return j;
}

// The economy's goals for the free profile; each failure names its levels.
std::vector<std::string> Goals(const std::vector<Row>& rows, int designLevels,
                               const std::vector<std::string>& stops) {
    // Stays empty when every goal holds; Run takes its exit code from that and Markdown its
    // closing line.
    std::vector<std::string> fails;
    // Rows nobody reached are skipped, because their zeros would trip goals such as the one on
    // units bought. At most 12 levels are named: 15 bad ones print as twelve numbers and " and 3
    // more".
    auto levelsWhere = [&](auto bad) {
        std::string list;
        int n = 0;
        for (const Row& r : rows)
            if (r.reached && bad(r)) {
                if (n < 12) list += (list.empty() ? "" : ", ") + std::to_string(r.level);
                ++n;
            }
        if (n > 12) list += " and " + std::to_string(n - 12) + " more";
        return list;
    };
    auto add = [&](const std::string& what, const std::string& list) {
        if (!list.empty()) fails.push_back(what + ": level " + list);
    };
    add("an amount that is not finite", levelsWhere([](const Row& r) { return !r.finite; }));
    // Judged on the highest balance of all passed runs, so one seed is enough to miss this goal;
    // the growth goal below uses the 95th percentile and tolerates a few outliers.
    add("balance at or above 1e15", levelsWhere([](const Row& r) { return r.afterMax >= 1e15; }));
    add("balance multiplied by more than 3 (95th percentile)",
        levelsWhere([](const Row& r) { return r.growthP95 > 3; }));
    // The first level hides the shop while the tutorial runs: nothing can be bought there.
    add("a run that could buy no unit",
        levelsWhere([](const Row& r) { return r.level > 1 && r.boughtMin < 1; }));
    // Past the design's last level that level repeats and an army that keeps growing walks it
    // over: the fights are judged on the designed levels only.
    add("passed within 3 tries on fewer than 95 % of seeds",
        levelsWhere([&](const Row& r) { return r.level <= designLevels && r.within3 < 0.95 * r.reached; }));
    // Compared in whole numbers: with 20 probed runs, 10 wins give 20 >= 20 and miss the goal, 9
    // do not.
    add("a walk-over for half of the army on at least half of the probed seeds",
        levelsWhere([&](const Row& r) {
            return r.level <= designLevels && r.probed > 0 && r.halfWins * 2 >= r.probed;
        }));
    // New unit levels keep coming through the design: the best unit of its last level is
    // above that of its middle.
    const int last = std::min<int>(designLevels, static_cast<int>(rows.size()));
    // `last` is also capped by the levels played: 50 designed levels with --levels 20 compares
    // level 20 with level 10, at indexes 19 and 9. Below 4 levels the comparison is left out.
    if (last >= 4 && rows[static_cast<size_t>(last - 1)].reached &&
        rows[static_cast<size_t>(last - 1)].bestMedian <= rows[static_cast<size_t>(last / 2 - 1)].bestMedian)
        fails.push_back("the best unit stops rising: level " + std::to_string(last / 2) + " and level " +
                        std::to_string(last) + " both field " +
                        Num(rows[static_cast<size_t>(last - 1)].bestMedian));
    // Groups equal reasons and sorts them by text, which keeps the order the same between reports.
    // An empty reason belongs to a run that played all its levels.
    std::map<std::string, int> why;
    for (const std::string& s : stops)
        if (!s.empty()) ++why[s];
    for (const auto& [s, n] : why) fails.push_back(std::to_string(n) + " run(s) ended early: " + s);
    return fails;
}

std::string Markdown(const std::vector<Row>& rows, const std::vector<Row>& adRows, const Options& o,
                     const std::vector<std::string>& fails) {
    std::ostringstream md;
    md << "Reference player, " << o.seeds << " seeds from seed " << o.firstSeed << ", " << o.levels
       << " levels; coins only, every bonus declined. Medians over the seeds unless said; the half army was "
          "probed on "
       << std::min(o.probeSeeds, o.seeds)
       << " seeds; the advertisement profile (every rewarded advertisement watched) on "
       << std::min(o.adSeeds, o.seeds) << ".\n\n";
    // A new column has to be added at the same position in this header, in the alignment row and
    // in the cells written by the loop.
    md << "| level | | win 1st try % | within 3 % | tries mean / max | battle s | balance before | balance "
          "after | "
          "growth med / max | dino price | char price | bought min / med | best unit | units | army hp / atk "
          "| "
          "enemy hp / atk | strength ratio | half army wins % | ads: balance after | ads: win 1st % |\n";
    md << "|---:|:-:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---"
          ":|\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Null when no advertisement run reached the level, as with --ad-seeds 0; the last two
        // cells then show a dash.
        const Row* a = i < adRows.size() && adRows[i].reached ? &adRows[i] : nullptr;
        md << "| " << r.level << " | " << (r.lvInfo == 2 ? "boss" : "") << " | "
           << Pct(r.firstWins, r.reached) << " | " << Pct(r.within3, r.reached) << " | " << Num(r.triesMean)
           << " / " << Num(r.triesMax) << " | " << Num(r.battleSeconds) << " | " << Num(r.before) << " | "
           << Num(r.after) << " | " << Num(r.growthMedian) << " / " << Num(r.growthMax) << " | "
           << Num(r.dino) << " | " << Num(r.chr) << " | " << Num(r.boughtMin) << " / " << Num(r.boughtMedian)
           << " | " << Num(r.bestMedian) << " | " << Num(r.units) << " | " << Num(r.armyHp) << " / "
           << Num(r.armyAtk) << " | " << Num(r.enemyHp) << " / " << Num(r.enemyAtk) << " | "
           << Num(r.strength) << " | " << (r.probed ? Pct(r.halfWins, r.probed) : "-") << " | "
           << (a ? Num(a->after) : "-") << " | " << (a ? Pct(a->firstWins, a->reached) : "-") << " |\n";
    }
    md << "\n";
    if (fails.empty())
        md << "Every goal holds.\n";
    else
        for (const std::string& f : fails) md << "- goal missed: " << f << "\n";
    return md.str();
}

// True only if gnuplot started and exited with 0. Run then names the PNG in its last message; a
// failure here does not change the exit code.
bool Plot(const std::vector<Row>& rows, const std::string& dir) {
    {
        // The inner scopes close both files, and so flush them, before gnuplot is started to read
        // them.
        std::ofstream dat(dir + "/balance.dat");
        // The left axis is logarithmic and cannot show zero, so coin values below 1 are raised to
        // 1. The order of the columns is what the "using 1:N" parts of the script refer to.
        for (const Row& r : rows)
            if (r.reached)
                dat << r.level << " " << std::max(1.0, r.after) << " " << std::max(1.0, r.dino) << " "
                    << std::max(1.0, r.chr) << " " << r.triesMean << " " << r.bestMedian << "\n";
    }
    {
        std::ofstream gp(dir + "/balance.gp");
        // The file names are relative and resolve in the output folder, where gnuplot is started.
        // The right axis is fixed at 0 to 12, so a higher mean of tries runs off the plot.
        gp << "set terminal pngcairo size 1200,700 font 'DejaVu Sans,11'\n"
              "set output 'balance.png'\n"
              "set title 'Reference player: balance, prices and tries per level (medians)'\n"
              "set xlabel 'level'\nset ylabel 'coins (log)'\nset logscale y\nset format y '10^{%L}'\n"
              "set y2label 'tries to pass / best unit level'\nset y2range [0:12]\nset y2tics 0,1,12\nset "
              "ytics nomirror\n"
              "set key top left\nset grid\n"
              "plot 'balance.dat' using 1:2 with linespoints lw 2 title 'balance after', \\\n"
              "     '' using 1:3 with lines lw 2 title 'dinosaur price', \\\n"
              "     '' using 1:4 with lines lw 2 dt 2 title 'warrior price', \\\n"
              "     '' using 1:5 axes x1y2 with boxes fs solid 0.3 title 'tries (mean)', \\\n"
              "     '' using 1:6 axes x1y2 with steps lw 2 title 'best unit'\n";
    }
    // No shell: the folder name goes to gnuplot's working directory, never into a command line.
    pid_t pid;
    const char* argv[] = {"gnuplot", "balance.gp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child alone; the parent's own stays, so a relative --out keeps its
    // meaning.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const int rc = posix_spawnp(&pid, "gnuplot", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // Waits for gnuplot to end, so the PNG is finished before it is announced.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Accepts only a text that is a number to its end: "12x" stops at the x, and an empty text leaves
// `end` at its start. errno is cleared first because strtoll sets it on overflow but does not
// reset it. `out` is written on failure too, so callers must look at the result first.
bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

const char* Help() {
    return R"(       ./sim balance [options]           (the balance report: the reference player through
                                           every level for many seeds; see below)
balance options:
  --seeds N         seeds of the coins-only profile (200)
  --ad-seeds N      of them, how many the advertisement profile also plays (5; it watches
                    every video to its end, which costs several times a coins-only run)
  --probe-seeds N   of them, on how many every passed level is fought again by half the army (20)
  --levels N        levels to play (60; past the design's last level its last one repeats)
  --first-seed S    the first seed (1)
  --jobs N          worker processes (one per core it may run on)
  --max-tries N     tries before a run counts as stuck (30)
  --design FILE     a level-design text instead of the packed one (the level checker must pass it)
  --out DIR         where balance.json, balance.md and balance.png go (build/balance)
  --no-plot         no PNG
)";
}

int Run(int argc, char** argv) {
    Options o;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop index on to the next argument, so the value is not parsed as an option
        // itself. An option at the end of the line gets null and is refused.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        // Works for int and uint64_t fields alike. The cast is unchecked, so the bounds passed in
        // must fit the field's type; the field keeps its default when the value is refused.
        auto number = [&](long long lo, long long hi, auto& field) {
            const char* v = value();
            if (!v || !ParseInt(v, lo, hi, n)) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(n);
            return true;
        };
        bool ok = true;
        if (arg == "--seeds")
            ok = number(1, 100000, o.seeds);
        else if (arg == "--ad-seeds")
            ok = number(0, 100000, o.adSeeds);
        else if (arg == "--probe-seeds")
            ok = number(0, 100000, o.probeSeeds);
        else if (arg == "--levels")
            ok = number(1, 10000, o.levels);
        else if (arg == "--first-seed")
            ok = number(0, 1LL << 40, o.firstSeed);
        else if (arg == "--jobs")
            ok = number(1, 256, o.jobs);
        else if (arg == "--max-tries")
            ok = number(1, 1000, o.maxTries);
        else if (arg == "--design") {
            const char* v = value();
            ok = v;
            if (v) o.design = v;
        } else if (arg == "--out") {
            const char* v = value();
            ok = v;
            if (v) o.out = v;
        } else if (arg == "--no-plot")
            o.plot = false;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "rumblox_sim balance: bad option \"%s\" (see ./sim --help)\n", arg.c_str());
            return 2;
        }
    }

    // The design is read and checked before anything is played.
    std::optional<std::string> designText;
    // Holds whichever design is in use, while designText is set only for one from a file and stays
    // unset for the packed one.
    std::string text;
    if (!o.design.empty()) {
        std::ifstream in(o.design, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "rumblox_sim balance: cannot read \"%s\"\n", o.design.c_str());
            return 2;
        }
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        designText = text;
    } else if (std::optional<std::string> packed = Resources::LoadText(RemoteConfig::lvDesignPath)) {
        text = *packed;
    }
    // Every problem is printed before the refusal, so a designer sees them all in one go.
    const std::vector<LevelDesignCheck::Problem> problems = LevelDesignCheck::Check(text);
    if (!problems.empty()) {
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.Line().c_str());
        std::fprintf(stderr, "rumblox_sim balance: the level checker refuses the design (%zu problems)\n",
                     problems.size());
        return 2;
    }
    // Parsed here only for the number of levels and their lvInfo; the workers are given the text,
    // not this object.
    ConfigLvDesign design;
    std::string error;
    Json::FromText(text, design, error);

    // With the defaults, jobs 0 to 199 are coins-only, the first 20 of them probed, and jobs 200
    // to 204 replay the first five seeds with advertisements.
    std::vector<Job> jobs;
    for (int s = 0; s < o.seeds; ++s)
        jobs.push_back({o.firstSeed + static_cast<uint64_t>(s), false, s < o.probeSeeds});
    for (int s = 0; s < std::min(o.adSeeds, o.seeds); ++s)
        jobs.push_back({o.firstSeed + static_cast<uint64_t>(s), true, false});
    // Never more workers than jobs: 3 seeds without advertisement runs and --jobs 8 start 3
    // workers.
    const int workers =
        std::max(1, std::min<int>(o.jobs > 0 ? o.jobs : Cores(), static_cast<int>(jobs.size())));

    // A steady clock is not moved by changes of the system time. The duration and the worker count
    // go to the console only, which keeps them out of the report files.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Json::Value> runs = RunJobs(jobs, workers, o, designText);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The first o.seeds results are the coins-only runs, in line with the order in which the jobs
    // were added.
    std::vector<Json::Value> free(runs.begin(), runs.begin() + o.seeds);
    std::vector<Json::Value> ads(runs.begin() + o.seeds, runs.end());
    // Only the coins-only runs are judged; an advertisement run that ends early just drops out of
    // the later rows of its profile.
    std::vector<std::string> stops;
    for (const Json::Value& r : free)
        stops.push_back(r.contains("stop") ? r["stop"].get<std::string>() : "no result");
    const std::vector<Row> rows = Aggregate(free, o.levels, design.liLvData);
    const std::vector<Row> adRows = Aggregate(ads, o.levels, design.liLvData);
    const std::vector<std::string> fails = Goals(rows, static_cast<int>(design.liLvData.size()), stops);

    Json::Value report;
    report["design"] = o.design.empty() ? "packed" : o.design;
    report["designLevels"] = design.liLvData.size();
    report["seeds"] = o.seeds;
    report["firstSeed"] = o.firstSeed;
    report["levels"] = o.levels;
    report["maxTries"] = o.maxTries;
    Json::Value free_ = Json::Value::array(), ad_ = Json::Value::array();
    for (const Row& r : rows) free_.push_back(RowJson(r));
    for (const Row& r : adRows) ad_.push_back(RowJson(r));
    report["coinsOnly"] = std::move(free_);
    report["watchesAds"] = std::move(ad_);
    report["goalsMissed"] = fails;

    // Creates the last folder of the path only, so its parents must exist. The error for a folder
    // that is already there is ignored.
    mkdir(o.out.c_str(), 0755);
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the next step.
    std::ofstream(o.out + "/balance.json") << report.dump(1) << "\n";
    const std::string md = Markdown(rows, adRows, o, fails);
    std::ofstream(o.out + "/balance.md") << md;
    const bool plotted = o.plot && Plot(rows, o.out);
    std::fputs(md.c_str(), stdout);
    std::printf("\nwrote %s/balance.json, %s/balance.md%s; %zu runs on %d workers in %.2f s\n", o.out.c_str(),
                o.out.c_str(), plotted ? (", " + o.out + "/balance.png").c_str() : "", jobs.size(), workers,
                seconds);
    return fails.empty() ? 0 : 1;
}

}  // namespace BalanceReport
