// `rumblox_sim check FILE`: the level checker on the command line.
#pragma once
#include <string>

namespace DesignCheckCommand {

// Prints every problem of the design in FILE, one per line, and a last line with the count.
// Returns the process exit code: 0 for a clean design, 1 for problems, 2 for an unreadable file.
int Run(const std::string& file);

}  // namespace DesignCheckCommand
