#pragma once
#include <ctime>

// CPU seconds spent by the calling thread: unlike wall time, other programs on a loaded
// machine neither slow it down nor speed it up, so a figure can only move with our code.
inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
