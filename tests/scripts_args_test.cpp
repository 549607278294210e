// The developer scripts at the repository's root answer --help and refuse what they cannot
// use before they build or install anything: a new engineer's first commands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Answer {
    int exitCode = -1;
    std::string out;  // standard output and error together
};

Answer RunScript(const std::string& script, const std::string& args) {
    const std::string command = "cd '" RUMBLOX_SOURCE_DIR "' && bash ./" + script + " " + args + " 2>&1 </dev/null";
    Answer a;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return a;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) a.out.append(buf, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) a.exitCode = WEXITSTATUS(status);
    return a;
}

TEST(DeveloperScripts, AnswerHelpAndRefuseBadArgumentsWithoutBuilding) {
    struct Case {
        const char* script;
        const char* args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"test", "--help", 0, "--only"},
        {"test", "-h", 0, "debug asan web fuzz crash"},
        {"test", "--fuzz", 2, "--fuzz needs a value"},
        {"test", "--kills", 2, "--kills needs a value"},
        {"test", "--only", 2, "--only needs a value"},
        {"test", "--everything", 2, "usage: ./test"},
        {"play", "--help", 0, "--web"},
        {"play", "--everything", 2, "unknown option: --everything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.args);
        const Answer a = RunScript(c.script, c.args);
        EXPECT_EQ(a.exitCode, c.exitCode) << a.out;
        EXPECT_NE(a.out.find(c.says), std::string::npos) << a.out;
        // Nothing was configured or built on the way.
        EXPECT_EQ(a.out.find("=="), std::string::npos) << a.out;
        EXPECT_EQ(a.out.find("unbound variable"), std::string::npos) << a.out;
    }
}

}  // namespace
