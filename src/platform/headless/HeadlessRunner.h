#pragma once
#include <functional>

// The "null video driver": the real frame loop with no window and no GPU, for tools, smoke
// tests and servers. Frame time is fixed, so a run is reproducible.
struct HeadlessOptions {
    int frames = 600;
    float frameSeconds = 1.0f / 60.0f;
};

// Calls `start`, runs the frames (or until the game asks to quit), then sends the quit notice.
int RunHeadless(const HeadlessOptions& options, const std::function<void()>& start);
