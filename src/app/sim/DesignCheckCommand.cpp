/*
 * Reads a whole design file as raw bytes, hands the text to the level checker and prints each
 * problem it returns to stdout, while a file that cannot be opened gets its message on stderr
 * before any check runs.
 */
#include "app/sim/DesignCheckCommand.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "records/LevelDesignCheck.h"

namespace DesignCheckCommand {

int Run(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "rumblox_sim check: cannot read \"%s\"\n", file.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<LevelDesignCheck::Problem> problems = LevelDesignCheck::Check(text.str());
    for (const LevelDesignCheck::Problem& p : problems)
        std::printf("%s: %s\n", file.c_str(), p.Line().c_str());
    std::printf("%s: %zu problem%s\n", file.c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

}  // namespace DesignCheckCommand
