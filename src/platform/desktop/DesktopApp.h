#pragma once
#include <functional>
#include <string>

// The desktop back end: a GLFW window shaped like a phone (portrait), GLES 3 through the
// default GLX context, the mouse as the primary pointer.
struct DesktopOptions {
    int width = 540;  // the phone's size in pixels; the window shrinks to fit a small monitor
    int height = 1170;
    // With a path: render `frames` frames off screen at width x height, write the PNG, exit.
    std::string screenshotPath;
    int frames = 30;
    bool audio = true;
};

// Opens the window, calls `start` once the GL context and the screen size are known (the game
// loads its first scene there), runs the loop. Returns the process exit code: 0 after a normal
// close, 1 when no window can be opened or the screenshot cannot be written.
int RunDesktop(const DesktopOptions& options, const std::function<void()>& start);
