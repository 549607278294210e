#include "platform/headless/HeadlessRunner.h"

#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

int RunHeadless(const HeadlessOptions& options, const std::function<void()>& start) {
    Application::platform = "Headless";
    start();
    int frame = 0;
    for (; frame < options.frames && !Application::quitRequested(); ++frame)
        Engine::Tick(options.frameSeconds);
    Engine::SendApplicationQuit();
    Debug::Log("Headless: ran " + std::to_string(frame) + " frames");
    return 0;
}
