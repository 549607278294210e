// `rumblox_sim check FILE` as the level designers run it: the problems on standard output,
// the exit code for scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "sim_test_util.h"

namespace {

struct Checked {
    std::string out;
    int exitCode = -1;
};

Checked RunCheck(const std::string& file) {
    Checked c;
    const std::string command = "'" + sim_test::Binary() + "' check '" + file + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return c;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) c.out.append(buffer, n);
    const int status = pclose(pipe);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

TEST(SimCheck, ExitCodeSaysWhetherTheDesignIsFitToShip) {
    TempDir dir;
    const std::string bad = dir.path + "/bad.json";
    sim_test::WriteFile(bad, R"({"liLvData":[{"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],)"
                             R"("liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":15}],"lvInfo":1}]})");
    const Checked b = RunCheck(bad);
    EXPECT_EQ(b.exitCode, 1);
    EXPECT_EQ(b.out, bad + ": liLvData[0].liEOData[0].posIndex: 15 is outside 0..14\n" + bad + ": 1 problem\n");

    const std::string good = dir.path + "/good.json";
    sim_test::WriteFile(good, R"({"liLvData":[{"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],)"
                              R"("liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}],"lvInfo":2}]})");
    const Checked g = RunCheck(good);
    EXPECT_EQ(g.exitCode, 0);
    EXPECT_EQ(g.out, good + ": 0 problems\n");

    EXPECT_EQ(RunCheck(dir.path + "/missing.json").exitCode, 2);
}

}  // namespace
