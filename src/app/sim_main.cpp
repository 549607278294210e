// The scenario runner's command line: a script file (or standard input) in, JSON lines out.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/sim/BalanceReport.h"
#include "app/sim/DesignCheckCommand.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

// Returns 0 when the run had no failed line, 1 when at least one failed, and 2 for a bad argument
// or an unreadable script. The check and balance commands are tried first and return their own
// codes.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0) {
        if (argc != 3) {
            std::fputs("usage: rumblox_sim check FILE (a level-design text)\n", stderr);
            return 2;
        }
        return DesignCheckCommand::Run(argv[2]);
    }
    if (argc >= 2 && std::strcmp(argv[1], "balance") == 0) return BalanceReport::Run(argc - 2, argv + 2);
    std::string script;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(ScenarioRunner::Help(), stdout);
            std::fputs(BalanceReport::Help(), stdout);
            return 0;
        }
        // A lone "-" passes as a script name because only longer words starting with a dash are
        // refused. A second script name is refused too.
        if (arg == "--quiet") {
            quiet = true;
        } else if (!script.empty() || (arg.size() > 1 && arg[0] == '-')) {
            std::fprintf(stderr, "rumblox_sim: unexpected argument \"%s\" (see --help)\n", argv[i]);
            return 2;
        } else {
            script = arg;
        }
    }
    Debug::SetQuiet(quiet);
    // Has to come before the first read or write on the standard streams, which starts with the
    // runner below.
    std::ios::sync_with_stdio(false);

    int failures = 0;
    if (script.empty() || script == "-") {
        ScenarioRunner runner(std::cout, "");
        failures = runner.Run(std::cin);
    } else {
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "rumblox_sim: cannot read the script \"%s\"\n", script.c_str());
            return 2;
        }
        // The runner gets the script's folder: "a/b.txt" gives "a", "b.txt" gives ".", and
        // "/b.txt" gives "/", where the plain cut would give an empty text.
        const size_t slash = script.find_last_of('/');
        ScenarioRunner runner(std::cout, slash == std::string::npos ? "."
                                         : slash == 0               ? "/"
                                                                    : script.substr(0, slash));
        failures = runner.Run(in);
    }
    // Both runners are local to their blocks, so they are destroyed before the engine is reset.
    Engine::Reset();
    if (failures > 0) std::fprintf(stderr, "rumblox_sim: %d line(s) failed\n", failures);
    return failures > 0 ? 1 : 0;
}
