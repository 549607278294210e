#include "platform/render/Renderer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Resources.h"

namespace {
// This thread's CPU time natively, so other programs do not inflate it; browsers offer no
// such clock, and there the page's main thread is ours alone anyway.
double ThreadSeconds() {
#if defined(__EMSCRIPTEN__)
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#else
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
#endif
}
}  // namespace

bool Renderer::Init() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glVersion_ = version ? version : "unknown";
    Debug::Log(std::string("Renderer: ") + glVersion_ + " on " + (renderer ? renderer : "unknown"));
    if (Application::HasSetting("stats")) {
        const long every = std::strtol(Application::GetSetting("stats").c_str(), nullptr, 10);
        statsEvery_ = every > 1 && every <= 100'000 ? static_cast<int>(every) : 120;
    }
    if (!world_.Init()) return false;
    auto font = Resources::LoadBytes("Fonts/DejaVuSans-Bold");
    if (!font) Debug::LogError("Renderer: packed font Fonts/DejaVuSans-Bold missing; texts will not show");
    return ui_.Init(font ? *font : std::string_view{});
}

void Renderer::Render(int width, int height) {
    ++frames_;
    const double started = statsEvery_ > 0 ? ThreadSeconds() : 0;
    glCalls = {};
    const Camera* camera = Camera::main();
    if (camera != nullptr && camera->isActiveAndEnabled()) {
        world_.Draw(*camera, width, height, frames_);
    } else {
        camera = nullptr;
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.09f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ui_.Draw(camera, width, height);
    lastFrame_ = glCalls;
    if (statsEvery_ > 0) ReportStats(ThreadSeconds() - started);
}

void Renderer::ReportStats(double renderSeconds) {
    statsSeconds_ += renderSeconds;
    if (frames_ % statsEvery_ != 0) return;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Frame stats: frame %lld: %u GL calls, %u draw calls, %u uniform uploads; renderer CPU "
                  "%.2f ms per frame",
                  static_cast<long long>(frames_), lastFrame_.calls, lastFrame_.draws, lastFrame_.uniforms,
                  statsSeconds_ * 1000.0 / statsEvery_);
    Debug::Log(line);
    statsSeconds_ = 0;
}
