#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"

// Pointer events played at chosen frames, so that a screenshot run or a smoke test can press
// buttons and drag units through the real input path. The script is a list separated by ';':
//   F:down:X,Y   F:move:X,Y   F:up:X,Y      one event, queued at frame F
//   F:tap:X,Y                               down at F, up at F+2
//   F:drag:X0,Y0,X1,Y1,N                    down at F, N moves to (X1,Y1), up after the last
// X, Y are pixels from the top-left corner of the window, as in the screenshot.
class ScriptedInput : public Component {
public:
    struct Step {
        long frame;
        Input::EventType type;
        float x, y;
    };
    // Steps in frame order; false with `error` set when the text is not a script.
    static bool Parse(const std::string& text, std::vector<Step>& out, std::string& error);
    // From the --script setting, if any: a keep-alive player for the whole run.
    static void InstallFromSettings();

    std::vector<Step> steps;
    void Update() override;

private:
    size_t next_ = 0;
    long frame_ = 0;
};
