// One line of a ./sim script, as the runner reads it (a launch runs the game for its frames).
#include <sstream>

#include "app/sim/ScenarioRunner.h"
#include "engine/Engine.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::ostringstream out;
    ScenarioRunner runner(out, "");
    std::istringstream in{std::string(fuzz::Text(data, size))};
    runner.Run(in);
    // The launched game stays up after its line: end it here, or a routine still waiting in the
    // last input's game (the first touch, say) is reported as a leak once the process exits.
    Engine::Reset();
    return 0;
}
