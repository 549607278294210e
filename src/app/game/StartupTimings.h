// --timings: how long the start takes, as one log line once the first "GamePlay" frame has
// run: from main() to the end of the tunables' loading and to that frame (wall clock, ms). In a
// headless run the game then quits, so the line is all the run does (a measurement tool).
#pragma once

class StartupTimings {
public:
    // Call first thing in main(): the clock starts here.
    static void MarkProcessStart();
    // After the settings are parsed: installs the listeners when --timings is set.
    static void InstallFromSettings(bool headless);
};
