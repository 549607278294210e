// --timings: where the start goes, as one log line once the first "GamePlay" frame has run
// (headless) or been drawn (in a window): every phase the back end and the start-up marked, in
// ms since main() began with the process's CPU time beside. Headless, the game then quits,
// so the line is all the run does (a measurement tool).
#pragma once

class StartupTimings {
public:
    // Call first thing in main(): the clock starts here.
    static void MarkProcessStart();
    // After the settings are parsed: marks the start-up scene, the tunables and the game scene,
    // and logs the phases when --timings is set.
    static void InstallFromSettings(bool headless);
};
