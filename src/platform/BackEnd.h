// One shape for every back end (no window, a desktop window, an off-screen picture, a browser
// canvas): the program picks one from its options and hands it the game's start. `run` opens
// what the back end needs, calls `start` once the screen's size is known (the game loads its
// first scene there), runs the frame loop until it ends, sends the quit notice and returns the
// process exit code. The program shuts the engine down afterwards.
#pragma once
#include <functional>
#include <string>

struct BackEndOptions {
    int frames = 0;   // frames to run (headless) or before the picture (screenshot); 0: the back end's own
    int width = 540;  // the phone's size in pixels; a desktop window shrinks to fit a small monitor
    int height = 1170;
    std::string screenshotPath;  // the screenshot back end's PNG
    bool audio = true;
    // How a window smooths edges: auto, msaa, post or off (see Renderer::Init).
    std::string antialias = "auto";
};

struct BackEnd {
    const char* name;
    int (*run)(const BackEndOptions& options, const std::function<void()>& start);
};
