// The --script launch setting.
#include <cstdlib>

#include "app/game/ScriptedInput.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::vector<ScriptedInput::Step> steps;
    std::string error;
    if (ScriptedInput::Parse(std::string(fuzz::Text(data, size)), steps, error)) {
        if (steps.size() > ScriptedInput::kMaxEvents) std::abort();
        // Frames may repeat but not go back: 3, 3, 7 passes, while 3, 2 aborts. Starting at 1
        // keeps steps[i - 1] in range and lets an empty or one-step script through.
        for (size_t i = 1; i < steps.size(); ++i)
            if (steps[i].frame < steps[i - 1].frame) std::abort();
    } else if (error.empty() || error.size() > 400) {
        std::abort();  // a refusal is one short line
    }
    return 0;
}
