// The developer scripts and tools answer --help and refuse what they cannot use before they
// build or install anything: a new engineer's first commands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Answer {
    int exitCode = -1;
    std::string out;  // standard output and error together
};

// `command` runs in the repository's root.
Answer RunScript(const std::string& command) {
    const std::string line = "cd '" RUMBLOX_SOURCE_DIR "' && " + command + " 2>&1 </dev/null";
    Answer a;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return a;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) a.out.append(buf, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) a.exitCode = WEXITSTATUS(status);
    return a;
}

TEST(DeveloperScripts, AnswerHelpAndRefuseBadArgumentsWithoutBuilding) {
    struct Case {
        const char* command;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"bash ./test --help", 0, "--only"},
        {"bash ./test -h", 0, "debug asan web fuzz crash"},
        {"bash ./test --fuzz", 2, "--fuzz needs a value"},
        {"bash ./test --kills", 2, "--kills needs a value"},
        {"bash ./test --only", 2, "--only needs a value"},
        {"bash ./test --everything", 2, "usage: ./test"},
        {"bash ./play --help", 0, "--web"},
        {"bash ./play --everything", 2, "unknown option: --everything"},
        {"python3 tools/level_design.py --help", 0, "./sim check assets/Configs/LvDesign.json"},
        {"python3 tools/level_design.py no-such-parameters.json", 1, "cannot read the parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Answer a = RunScript(c.command);
        EXPECT_EQ(a.exitCode, c.exitCode) << a.out;
        EXPECT_NE(a.out.find(c.says), std::string::npos) << a.out;
        // Nothing was configured or built on the way.
        EXPECT_EQ(a.out.find("=="), std::string::npos) << a.out;
        EXPECT_EQ(a.out.find("unbound variable"), std::string::npos) << a.out;
        EXPECT_EQ(a.out.find("Traceback"), std::string::npos) << a.out;
    }
}

}  // namespace
