#pragma once
#include "platform/BackEnd.h"

// The "null video driver": the real frame loop with no window and no GPU, for tools, smoke
// tests and servers. Frame time is fixed (1/60 s), so a run is reproducible; it runs
// `options.frames` frames (600 by default) or until the game asks to quit.
extern const BackEnd kHeadlessBackEnd;
