/*
 * Collects timed marks of the start-up and formats them as one line. Mark stores the wall time
 * since the start beside the process's CPU time, and Phases prints the list in call order. Outside
 * a browser, Start moves the zero point for wall times, so it must come before the first mark.
 */
#include "engine/StartupClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point started = Clock::now();
struct Phase {
    const char* name;
    double wallMs, cpuMs;
};
std::vector<Phase> phases;

double MsOf(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Browsers offer no CPU clock (the line shows wall times only there).
double ProcessCpuMs() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
#endif
}
}  // namespace

void StartupClock::Start() {
    started = Clock::now();
}

double StartupClock::MsSinceStart() {
#if defined(__EMSCRIPTEN__)
    // The browser's monotonic clock counts from the page's start, as the page's own timings do.
    return MsOf(Clock::now().time_since_epoch());
#else
    return MsOf(Clock::now() - started);
#endif
}

void StartupClock::Mark(const char* phase) {
    // Only the pointer is kept, so the name must outlive the list, as a string literal does. Marks
    // after the 64th are dropped.
    if (phases.size() < 64) phases.push_back({phase, MsSinceStart(), ProcessCpuMs()});
}

std::string StartupClock::Phases() {
    std::string out;
    for (const Phase& p : phases) {
        // snprintf cuts a longer entry at 119 characters.
        char part[120];
#if defined(__EMSCRIPTEN__)
        std::snprintf(part, sizeof part, "%s%s %.1f ms", out.empty() ? "" : ", ", p.name, p.wallMs);
#else
        std::snprintf(part, sizeof part, "%s%s %.1f ms (cpu %.1f)", out.empty() ? "" : ", ", p.name, p.wallMs,
                      p.cpuMs);
#endif
        out += part;
    }
    return out;
}
