// One GL dialect for every windowed back end: OpenGL ES 3.0, which is also what WebGL 2 is.
#pragma once
#include <GLES3/gl3.h>
