// `rumblox_sim balance`: the studio's balance report. The reference player plays the real game
// headless through every level of a design for many seeds, spread over worker processes; the
// report gives per level the win rate on the first try, the tries to pass, battle seconds, the
// balance before and after, prices, the army's and the enemy's strength, and checks the
// economy's goals. Output: JSON, a Markdown table and a PNG plot (gnuplot). Same options, same
// report, whatever the number of workers.
#pragma once

namespace BalanceReport {

// argv after "balance". Returns the process exit code: 0 when every goal holds, 1 when one
// fails, 2 for bad options or a design the level checker refuses.
int Run(int argc, char** argv);

// The option summary for --help.
const char* Help();

}  // namespace BalanceReport
