/*
 * Runs the caller's start callback, ticks the engine back to back without sleeping, then sends the
 * quit notice.
 */
#include "platform/headless/HeadlessRunner.h"

#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace {
int RunHeadless(const BackEndOptions& options, const std::function<void()>& start) {
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    const int frames = options.frames > 0 ? options.frames : 600;
    // Set before start(), so startup code already sees this name.
    Application::platform = "Headless";
    start();
    int frame = 0;
    // Quit is tested before each tick: if start() requests it, zero frames run.
    for (; frame < frames && !Application::quitRequested(); ++frame) Engine::Tick(kFrameSeconds);
    Engine::SendApplicationQuit();
    Debug::Log("Headless: ran " + std::to_string(frame) + " frames");
    return 0;
}
}  // namespace

const BackEnd kHeadlessBackEnd = {"headless", RunHeadless};
