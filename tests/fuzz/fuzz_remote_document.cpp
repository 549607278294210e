// The remote configuration document, whatever a server sends: fetched through the game's HTTP
// interface at start-up, then merged into the tunables, cached and its level design read,
// exactly as a device does it. The answer "timeout"/"unreachable"/"garbage" is a failure.
#include <string>

#include "app/sim/SimGame.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    SimLaunchOptions options;
    options.remote = std::string(fuzz::Text(data, size));
    options.firstFrames = 1;
    (void)SimGame::Launch(options);
    // The world goes with the run, as the runner's next launch would take it down.
    Engine::Reset();
    return 0;
}
