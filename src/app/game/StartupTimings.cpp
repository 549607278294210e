#include "app/game/StartupTimings.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "remoteconfig/RemoteConfigSDK.h"

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point processStart;
double loadedMs = -1;
double bootMs = -1;

double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - processStart).count();
}
}  // namespace

void StartupTimings::MarkProcessStart() {
    processStart = Clock::now();
}

void StartupTimings::InstallFromSettings(bool headless) {
    if (!Application::HasSetting("timings")) return;
    RemoteConfigSDK::AddOnLoaded([] { loadedMs = MsSinceStart(); });
    auto reported = std::make_shared<bool>(false);
    SceneManager::AddSceneLoadedListener([headless, reported](const std::string& scene) {
        if (bootMs < 0) bootMs = MsSinceStart();  // the first scene, the start-up one
        if (scene != "GamePlay" || *reported) return;
        *reported = true;
        // Posted from the load: it runs at the end of the scene's first frame.
        Engine::Post([headless] {
            char line[240];
            std::snprintf(
                line, sizeof line,
                "Timings: start-up scene built %.1f ms, tunables loaded %.1f ms (%.1f ms in the start-up "
                "scene), first \"GamePlay\" frame %.1f ms after the start",
                bootMs, loadedMs, loadedMs - bootMs, MsSinceStart());
            Debug::Log(line);
            if (headless) Application::Quit();
        });
    });
}
