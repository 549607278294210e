#include "platform/render/Renderer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#endif

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/StartupClock.h"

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

// Seconds since the process (natively) or the page (in a browser) started.
double SecondsSinceStart() {
#if defined(__EMSCRIPTEN__)
    return emscripten_get_now() / 1000.0;
#else
    // The kernel's start time of this process, in clock ticks since boot (field 22).
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = -1;
    uptimeFile >> uptime;
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || uptime < 0) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? uptime - std::strtod(field.c_str(), nullptr) / static_cast<double>(ticks) : -1;
#endif
}
// A software GL keeps multisampled pictures in the process's memory (20 MB at the phone's size)
// and pays for every sample on the CPU; a graphics card does neither.
bool IsSoftwareGl(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software Rasterizer",
                                  "Microsoft Basic Render"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

WorldTarget::Mode WorldModeFor(std::string_view antialias, bool softwareGl) {
    if (antialias == "msaa") return WorldTarget::Mode::Multisample;
    if (antialias == "post") return WorldTarget::Mode::Post;
    if (antialias == "auto") return softwareGl ? WorldTarget::Mode::Post : WorldTarget::Mode::Multisample;
    return WorldTarget::Mode::Direct;
}
}  // namespace

bool Renderer::Init(std::string_view antialias) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glVersion_ = version ? version : "unknown";
    const bool softwareGl = IsSoftwareGl(renderer ? renderer : "");
    const WorldTarget::Mode mode = WorldModeFor(antialias, softwareGl);
    Debug::Log(std::string("Renderer: ") + glVersion_ + " on " + (renderer ? renderer : "unknown") +
               (mode == WorldTarget::Mode::Post          ? "; edges smoothed by a pass over the picture"
                : mode == WorldTarget::Mode::Multisample ? "; drawn in 4x samples"
                                                         : ""));
    if (Application::HasSetting("stats")) {
        const long every = std::strtol(Application::GetSetting("stats").c_str(), nullptr, 10);
        statsEvery_ = every > 1 && every <= 100'000 ? static_cast<int>(every) : 120;
    }
    // A software GL keeps the map in the process's memory and samples it on the CPU, for a
    // window of a phone's size at a desktop's density: half the side there (0.5 MB).
    if (!world_.Init(softwareGl ? WorldRenderer::kShadowSize / 2 : WorldRenderer::kShadowSize)) return false;
    if (!worldTarget_.Init(mode)) Debug::LogWarning("Renderer: no edge smoothing here; the world is drawn direct");
    StartupClock::Mark("world renderer");
    const auto atlas = Resources::LoadBytes("Fonts/UiFontAtlas");
    const auto metrics = Resources::LoadBytes("Fonts/UiFontMetrics");
    if (!atlas || !metrics)
        Debug::LogError("Renderer: the packed font atlas is missing; texts will not show");
    const double uiStarted = ThreadSeconds();
    const bool ready = ui_.Init(atlas ? *atlas : std::string_view{}, metrics ? *metrics : std::string_view{});
    // Every program of the frame is linked: the driver may drop its compiler's state (in Mesa
    // the GLSL built-ins, some 6 MB) until a portrait needs a program of its own.
    glReleaseShaderCompiler();
    StartupClock::Mark("UI renderer and font");
    if (statsEvery_ > 0) {
        char line[120];
        std::snprintf(line, sizeof line,
                      "Frame stats: renderer ready %.0f ms after the start (UI and font %.0f ms)",
                      SecondsSinceStart() * 1000.0, (ThreadSeconds() - uiStarted) * 1000.0);
        Debug::Log(line);
    }
    return ready;
}

void Renderer::Render(int width, int height) {
    ++frames_;
    const double started = statsEvery_ > 0 ? ThreadSeconds() : 0;
    glCalls = {};
    const Camera* camera = Camera::main();
    // The UI is smoothed with the world: its stars, rays and triangles have no smoothed edges of
    // their own (its text and rounded shapes do, and the post pass leaves them be).
    worldTarget_.Begin(width, height);
    if (camera != nullptr && camera->isActiveAndEnabled()) {
        world_.Draw(*camera, width, height, frames_);
    } else {
        camera = nullptr;
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.09f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ui_.Draw(camera, width, height);
    worldTarget_.End();
    lastFrame_ = glCalls;
    // One line per run, also without --stats: how long a player waited for the board.
    if (!reportedStart_ && SceneManager::activeSceneName() == "GamePlay") {
        reportedStart_ = true;
        StartupClock::Mark("first \"GamePlay\" frame drawn");
        char line[120];
        std::snprintf(line, sizeof line, "Renderer: first \"GamePlay\" frame drawn %.0f ms after the start",
                      SecondsSinceStart() * 1000.0);
        Debug::Log(line);
    }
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
