// Runs the scenario runner binary as a child process on a script and reads its JSON lines.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "prefs_test_util.h"

namespace sim_test {

struct SimRun {
    std::string out;  // standard output, byte for byte
    int exitCode = -1;
    std::vector<Json::Value> lines;   // one per script line carried out
    std::vector<Json::Value> events;  // the analytics event lines printed between them

    // The output line of script line `n`; fails the test when there is none.
    const Json::Value& Line(int n) const {
        for (const Json::Value& l : lines)
            if (l.value("line", 0) == n) return l;
        ADD_FAILURE() << "no output for script line " << n << "\n" << out;
        static const Json::Value none = Json::Value::object();
        return none;
    }
};

inline std::string Binary() {
    return std::string(RUMBLOX_BINARY_DIR) + "/rumblox_sim";
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Writes `script` to a file of `dir` and runs the runner on it, from the folder `cwd` (the
// script's folder by default), through a file argument or through standard input.
inline SimRun RunSim(const TempDir& dir, const std::string& script, bool viaStdin = false,
                     const std::string& cwd = "") {
    const std::string path = dir.path + "/script.jsonl";
    WriteFile(path, script);
    const std::string command = "cd '" + (cwd.empty() ? dir.path : cwd) + "' && '" + Binary() + "' --quiet " +
                                (viaStdin ? "< '" + path + "'" : "'" + path + "'") + " 2>'" + dir.path +
                                "/stderr.txt'";
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::string error;
        std::optional<Json::Value> parsed = Json::Parse(line, error);
        if (parsed)
            (parsed->contains("event") ? run.events : run.lines).push_back(*parsed);
        else
            ADD_FAILURE() << "output line is not JSON (" << error << "): " << line;
    }
    return run;
}

// A script from lines.
inline std::string Script(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

}  // namespace sim_test
