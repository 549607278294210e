// `rumblox_sim check FILE` as the level designers run it: the problems on standard output,
// the exit code for scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "sim_test_util.h"

namespace {

// `exitCode` stays -1 when the program gave no code of its own: the pipe could not be opened, or
// the process did not exit normally.
struct Checked {
    std::string out;
    int exitCode = -1;
};

// The path goes between single quotes in a shell command, so it may hold spaces but no single
// quote. Standard error is dropped, which leaves `out` with the problem report alone.
Checked RunCheck(const std::string& file) {
    Checked c;
    const std::string command = "'" + sim_test::Binary() + "' check '" + file + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return c;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) c.out.append(buffer, n);
    // Comes after the loop has read to the end of the output, since closing the pipe earlier could
    // cut the program off while it writes. The value is a wait status, from which the exit code
    // still has to be extracted.
    const int status = pclose(pipe);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

// Covers the three codes a script can tell apart: 0 for no problems, 1 for problems found, 2 for a
// file that cannot be read.
TEST(SimCheck, ExitCodeSaysWhetherTheDesignIsFitToShip) {
    TempDir dir;
    const std::string bad = dir.path + "/bad.json";
    // The board has 15 slots counted from 0, so posIndex 15 is the first value past the end.
    sim_test::WriteFile(bad, R"({"liLvData":[{"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],)"
                             R"("liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":15}],"lvInfo":1}]})");
    const Checked b = RunCheck(bad);
    EXPECT_EQ(b.exitCode, 1);
    // Comparing the whole output also proves that nothing else in the design was reported.
    EXPECT_EQ(b.out,
              bad + ": liLvData[0].liEOData[0].posIndex: 15 is outside 0..14\n" + bad + ": 1 problem\n");

    const std::string good = dir.path + "/good.json";
    sim_test::WriteFile(good,
                        R"({"liLvData":[{"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],)"
                        R"("liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}],"lvInfo":2}]})");
    const Checked g = RunCheck(good);
    EXPECT_EQ(g.exitCode, 0);
    EXPECT_EQ(g.out, good + ": 0 problems\n");

    EXPECT_EQ(RunCheck(dir.path + "/missing.json").exitCode, 2);
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, which the last test relies on to see that no
// report was written.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `args` reaches the shell as it is, so callers quote their own paths. The output is discarded;
// tests judge the exit code and the report files.
int RunBalance(const std::string& args) {
    const std::string command = "'" + sim_test::Binary() + "' balance " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimBalance, SameSeedsSameReportWhateverTheNumberOfWorkers) {
    TempDir dir;
    // Ends inside an open quote that each call closes after its folder name, as in `/one' --jobs
    // 1`.
    const std::string common = "--seeds 3 --ad-seeds 1 --probe-seeds 1 --levels 4 --no-plot --out '";
    const int one = RunBalance(common + dir.path + "/one' --jobs 1");
    const int three = RunBalance(common + dir.path + "/three' --jobs 3");
    // Either verdict on the design will do, as this test is about both runs agreeing; 2 would mean
    // a refusal.
    ASSERT_TRUE(one == 0 || one == 1) << one;
    EXPECT_EQ(three, one);
    const std::string a = ReadFile(dir.path + "/one/balance.json");
    EXPECT_EQ(a, ReadFile(dir.path + "/three/balance.json"));
    EXPECT_EQ(ReadFile(dir.path + "/one/balance.md"), ReadFile(dir.path + "/three/balance.md"));
    std::string error;
    const std::optional<Json::Value> report = Json::Parse(a, error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ((*report)["coinsOnly"].size(), 4u);
    // Every seed played the first level and bought its first units there.
    EXPECT_EQ((*report)["coinsOnly"][0]["runs"], 3);
    EXPECT_GT((*report)["coinsOnly"][0]["balanceAfter"].get<double>(), 0);
    // The two groups are seeded separately: --seeds 3 gives the three runs above, --ad-seeds 1 the
    // single one here.
    EXPECT_EQ((*report)["watchesAds"][0]["runs"], 1);
}

TEST(SimBalance, RefusesADesignTheCheckerRefuses) {
    TempDir dir;
    const std::string bad = dir.path + "/bad.json";
    // A level with one ally and an empty enemy list.
    sim_test::WriteFile(bad, R"({"liLvData":[{"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],)"
                             R"("liEOData":[],"lvInfo":1}]})");
    EXPECT_EQ(
        RunBalance("--seeds 1 --levels 1 --no-plot --design '" + bad + "' --out '" + dir.path + "/out'"), 2);
    EXPECT_EQ(ReadFile(dir.path + "/out/balance.json"), "") << "nothing was played";
}

}  // namespace
