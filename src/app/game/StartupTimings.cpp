#include "app/game/StartupTimings.h"

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/StartupClock.h"
#include "remoteconfig/RemoteConfigSDK.h"

void StartupTimings::MarkProcessStart() {
    StartupClock::Start();
}

void StartupTimings::InstallFromSettings(bool headless) {
    RemoteConfigSDK::AddOnLoaded([] { StartupClock::Mark("tunables loaded"); });
    auto marked = std::make_shared<int>(0);
    SceneManager::AddSceneLoadedListener([marked](const std::string& scene) {
        if (*marked == 0) StartupClock::Mark("start-up scene built");
        if (*marked < 2 && scene == "GamePlay") {
            StartupClock::Mark("\"GamePlay\" built");
            *marked = 2;
        }
        *marked = std::max(*marked, 1);
    });
#if !defined(__EMSCRIPTEN__)
    // A release page takes no options, and one line in its console costs the player nothing.
    if (!Application::HasSetting("timings")) return;
#endif
    auto reported = std::make_shared<bool>(false);
    SceneManager::AddSceneLoadedListener([headless, reported](const std::string& scene) {
        if (scene != "GamePlay" || *reported) return;
        *reported = true;
        // Posted from the load: it runs at the end of the scene's first frame, before a window
        // draws it; the back end marks the drawn frame, so a window logs a frame later.
        Engine::Post([headless] {
            if (headless) {
                StartupClock::Mark("first \"GamePlay\" frame run");
                Debug::Log("Timings: " + StartupClock::Phases());
                Application::Quit();
                return;
            }
            Engine::Post([] { Debug::Log("Timings: " + StartupClock::Phases()); });
        });
    });
}
