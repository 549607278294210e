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
// The script is outside input and bounded: frames up to kMaxFrame (the most --frames runs),
// finite coordinates within kMaxCoordinate, 1..kMaxDragMoves moves, kMaxEvents events in all.
class ScriptedInput : public Component {
public:
    struct Step {
        long frame;
        Input::EventType type;
        float x, y;
    };
    static constexpr size_t kMaxTextBytes = 1 << 20;
    static constexpr long kMaxFrame = 10'000'000;
    static constexpr float kMaxCoordinate = 100000.0f;
    static constexpr int kMaxDragMoves = 1000;
    static constexpr size_t kMaxEvents = 100'000;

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
