#pragma once
#include "platform/BackEnd.h"

// The desktop back ends, over one GLFW window with a GLES 3 context (the default GLX context).
//
// desktop: a window shaped like a phone held upright (options.width x options.height, shrunk
// to fit the monitor's work area), the mouse as the primary pointer, sound unless
// options.audio is off; runs until the window closes or the game quits. Exit code 0, or 1
// when no window can be opened.
extern const BackEnd kDesktopBackEnd;

// screenshot: a hidden window, the game rendered off screen at exactly options.width x
// options.height with a fixed 1/60 s step (the picture does not depend on the machine's
// speed), options.frames frames (30 by default), then the PNG at options.screenshotPath.
// No sound. Exit code 0, or 1 when no window opens or the picture cannot be written.
extern const BackEnd kScreenshotBackEnd;
