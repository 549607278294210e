/*
 * Keeps process-wide hooks and text settings behind static calls. The address handler and the
 * clock can be replaced; without them an address is only logged and the time comes from the system
 * clock. Command line options end up in the same settings map that GetSetting reads.
 */
#include "engine/Application.h"

#include <chrono>

#include "engine/Debug.h"

namespace {
struct State {
    std::function<void(const std::string&)> openUrl;
    std::function<double()> clock;
    std::map<std::string, std::string> settings;
};
State& S() {
    // Built on first use, so calls made during static initialisation find it ready.
    static State s;
    return s;
}
}  // namespace

void Application::OpenURL(const std::string& url) {
    if (S().openUrl)
        S().openUrl(url);
    else
        Debug::Log("Application: open address " + url);
}

void Application::SetOpenUrlHandler(std::function<void(const std::string&)> h) {
    S().openUrl = std::move(h);
}

double Application::WallClockSeconds() {
    if (S().clock) return S().clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Application::SetWallClock(std::function<double()> clock) {
    S().clock = std::move(clock);
}

void Application::SetSetting(const std::string& k, const std::string& v) {
    S().settings[k] = v;
}

std::string Application::GetSetting(const std::string& k, const std::string& fallback) {
    auto it = S().settings.find(k);
    // A key stored with an empty value still counts as set and returns that value, not the
    // fallback.
    return it == S().settings.end() ? fallback : it->second;
}

bool Application::HasSetting(const std::string& k) {
    return S().settings.count(k) > 0;
}

void Application::ClearSetting(const std::string& k) {
    S().settings.erase(k);
}

void Application::ParseCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) != 0) continue;
        std::string key = a.substr(2);
        // An option without a value reads as "1". So "--a=5 --b --c x" stores a as 5, b as 1 and c
        // as x; a value such as -3 is accepted, since only a double dash starts an option.
        std::string value = "1";
        if (auto eq = key.find('='); eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
        } else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
            value = argv[++i];
        }
        SetSetting(key, value);
    }
}

void Application::ResetAll() {
    // Settings, handler and clock stay as they are.
    quitRequested_ = false;
}
