#pragma once
#include "platform/BackEnd.h"

// The web back end: a WebGL 2 canvas sized CSS size x device pixel ratio, touch (html5.h) as
// the primary pointer with the mouse as a fallback, the browser's frame loop. Calls `start`
// once the context and the canvas size are known, then hands the loop to the browser; `run`
// returns only when it cannot start (exit code 1). The options are the page's own.
extern const BackEnd kWebBackEnd;
