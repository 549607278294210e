#pragma once
#include <string>

// Where the start goes: the back ends and the start-up scenes mark the end of each phase (a
// dozen marks per run), in milliseconds since main() began, or since the page did in a
// browser, with the process's CPU time since it started beside (all threads: a software GL
// driver's too); --timings logs them once the first "GamePlay" frame is drawn.
class StartupClock {
public:
    static void Start();  // first thing in main()
    static void Mark(const char* phase);
    static double MsSinceStart();
    // "phase 12.3 ms (cpu 4.5)" for every mark so far, in order, comma separated (no CPU time
    // in a browser).
    static std::string Phases();
};
