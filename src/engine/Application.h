#pragma once
#include <functional>
#include <map>
#include <string>

// Facts about the running application and its host; the back ends fill them in.
class Application {
public:
    static inline std::string identifier = "com.rumblox.game";
    static inline std::string version = "0.1.0";
    // "Android", "WebGL", "LinuxPlayer" or "Headless".
    static inline std::string platform = "Headless";
    static inline bool isMobilePlatform = false;
    // Set by tools that never draw (the scenario runner, benchmarks): work that only feeds the
    // picture, such as posing figures, may be skipped.
    static inline bool isBatchMode = false;

    // Opens an address in the host's browser (desktop: default browser; web: a new tab).
    static void OpenURL(const std::string& url);
    static void SetOpenUrlHandler(std::function<void(const std::string&)> handler);

    // Seconds since the Unix epoch. Only the platform layer (notifications, caches) may use
    // it; game rules run on Time. Tests replace it.
    static double WallClockSeconds();
    static void SetWallClock(std::function<double()> clock);

    // Launch settings (command line natively, URL query on the web): "--data-dir DIR" gives
    // setting "data-dir" = "DIR".
    static void SetSetting(const std::string& key, const std::string& value);
    static std::string GetSetting(const std::string& key, const std::string& fallback = "");
    static bool HasSetting(const std::string& key);
    static void ClearSetting(const std::string& key);
    static void ParseCommandLine(int argc, char** argv);

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetAll();

private:
    static inline bool quitRequested_ = false;
};
