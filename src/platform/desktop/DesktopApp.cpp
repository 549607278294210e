#include "platform/desktop/DesktopApp.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/StartupClock.h"
#include "platform/OpenUrl.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/render/Gl.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace {
constexpr double kMaxFrameSeconds = 0.1;  // a debugger pause must not fast-forward the game

struct Window {
    GLFWwindow* handle = nullptr;
    double toFramebuffer = 1;  // window coordinates -> framebuffer pixels
    int framebufferHeight = 0;
    // Sizes as the window system last reported them: asking every frame is a round trip to
    // the X server.
    int framebufferWidth = 0, windowWidth = 0;
};
// GLFW callbacks are plain functions without captures, so they and the frame loops meet in this
// one object; it serves a single window at a time.
Window window;

// GLFW measures y down from the top, the result here runs up from the bottom. With a factor of 2
// and a framebuffer 1170 high, the cursor at (100, 50) becomes (200, 1070).
Vec2 PointerPixels(double x, double y) {
    return {static_cast<float>(x * window.toFramebuffer),
            static_cast<float>(window.framebufferHeight - y * window.toFramebuffer)};
}

void OnCursor(GLFWwindow*, double x, double y) {
    Vec2 p = PointerPixels(x, y);
    Input::QueuePointer(Input::EventType::Move, p.x, p.y);
}

void OnButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    // The button callback carries no position, so it is asked for here.
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    Vec2 p = PointerPixels(x, y);
    Input::QueuePointer(action == GLFW_PRESS ? Input::EventType::Down : Input::EventType::Up, p.x, p.y);
}

// Widths alone give the factor: a framebuffer 1080 wide behind a 540 wide window gives 2. Either
// size may be reported first, so both size callbacks call this, and a zero window width falls back
// to 1.
void Resized() {
    window.toFramebuffer =
        window.windowWidth > 0 ? static_cast<double>(window.framebufferWidth) / window.windowWidth : 1;
}

void OnFramebufferSize(GLFWwindow*, int width, int height) {
    window.framebufferWidth = width;
    window.framebufferHeight = height;
    Resized();
}

void OnWindowSize(GLFWwindow*, int width, int) {
    window.windowWidth = width;
    Resized();
}

void OnFocus(GLFWwindow*, int focused) {
    Engine::SendApplicationPause(focused == GLFW_FALSE);
}

void OnError(int code, const char* text) {
    Debug::LogError("GLFW error " + std::to_string(code) + ": " + text);
}

// The dpi only travels along with a size change; the same size again leaves Screen untouched.
void UpdateScreen(int width, int height, float dpi) {
    if (Screen::width != width || Screen::height != height) Screen::Set(width, height, dpi);
}

// Pixels per inch of the monitor, for the UI's density; 96 when the monitor does not say.
float MonitorDpi(GLFWmonitor* monitor) {
    int mmWidth = 0, mmHeight = 0;
    glfwGetMonitorPhysicalSize(monitor, &mmWidth, &mmHeight);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode == nullptr || mmWidth <= 0) return 96;
    // A 1920 pixel mode on a panel 508 mm wide is 20 inches across, so 96 dpi.
    return static_cast<float>(mode->width) / (static_cast<float>(mmWidth) / 25.4f);
}

// Both back ends need a display; without one, say how else the game runs.
bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    if ((display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0')) return true;
    std::fputs(
        "rumblox: no display (DISPLAY and WAYLAND_DISPLAY are unset).\n"
        "  Run it in a desktop session or under xvfb-run, use --headless,\n"
        "  or play in a browser: ./play --web\n",
        stderr);
    return false;
}

// Opens the GLES 3 window and makes its context current. A visible window is a phone held
// upright, shrunk to fit the monitor's work area, at the monitor's density; a hidden one (its
// pictures go to a target of their own) is at 96 dpi. Neither has samples: the renderer draws
// the world into a target of its own and smooths it there, so the window needs a depth buffer
// only when the world is drawn straight into it (a software GL would hold it in memory).
bool OpenWindow(int width, int height, bool visible, bool depth, float& dpi) {
    glfwSetErrorCallback(OnError);
    if (glfwInit() == GLFW_FALSE) {
        Debug::LogError("Desktop: cannot start GLFW (is there a display?)");
        return false;
    }
    StartupClock::Mark("GLFW");
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, depth ? 24 : 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    if (!visible) glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);

    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    dpi = 96;
    if (monitor != nullptr && visible) {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        glfwGetMonitorWorkarea(monitor, &wx, &wy, &ww, &wh);
        double fit = std::min({1.0, ww * 0.95 / width, wh * 0.9 / height});
        width = static_cast<int>(std::lround(width * fit));
        height = static_cast<int>(std::lround(height * fit));
        dpi = MonitorDpi(monitor);
    }
    window.handle = glfwCreateWindow(width, height, "Rumblox!", nullptr, nullptr);
    if (window.handle == nullptr) {
        Debug::LogError("Desktop: cannot open a GLES 3 window");
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window.handle);
    glfwSwapInterval(1);
    StartupClock::Mark("window and GL context");
    glfwSetCursorPosCallback(window.handle, OnCursor);
    glfwSetMouseButtonCallback(window.handle, OnButton);
    glfwSetWindowFocusCallback(window.handle, OnFocus);
    glfwSetFramebufferSizeCallback(window.handle, OnFramebufferSize);
    glfwSetWindowSizeCallback(window.handle, OnWindowSize);
    int w = 0, h = 0;
    glfwGetFramebufferSize(window.handle, &w, &h);
    OnFramebufferSize(window.handle, w, h);
    glfwGetWindowSize(window.handle, &w, &h);
    OnWindowSize(window.handle, w, h);
    Application::platform = "LinuxPlayer";
    platform::InstallOpenUrlHandler();
    return true;
}

void CloseWindow() {
    glfwDestroyWindow(window.handle);
    window.handle = nullptr;
    glfwTerminate();
}

bool StartRenderer(Renderer& renderer, const BackEndOptions& options) {
    if (renderer.Init(options.antialias)) return true;
    Debug::LogError("Desktop: the renderer cannot start");
    return false;
}

int RunDesktop(const BackEndOptions& options, const std::function<void()>& start) {
    float dpi = 96;
    if (!HaveDisplay() || !OpenWindow(options.width, options.height, true, options.antialias == "off", dpi))
        return 1;
    Audio::SetNeverHeard(!options.audio);
    int exitCode = 0;
    {
        Renderer renderer;
        if (!StartRenderer(renderer, options)) exitCode = 1;
        std::unique_ptr<OpenAlDevice> audio;
        if (exitCode == 0) {
            UpdateScreen(window.framebufferWidth, window.framebufferHeight, dpi);
            start();
        }
        double last = glfwGetTime();
        while (exitCode == 0 && !glfwWindowShouldClose(window.handle) && !Application::quitRequested()) {
            glfwPollEvents();
            const int fbWidth = window.framebufferWidth, fbHeight = window.framebufferHeight;
            if (fbWidth <= 0 || fbHeight <= 0) {  // minimised
                glfwWaitEvents();
                last = glfwGetTime();
                continue;
            }
            UpdateScreen(fbWidth, fbHeight, dpi);
            const double now = glfwGetTime();
            const double dt = std::min(now - last, kMaxFrameSeconds);
            last = now;
            Engine::Tick(static_cast<float>(dt));
            renderer.Render(fbWidth, fbHeight);
            glfwSwapBuffers(window.handle);
            if (renderer.framesDrawn() <= 12) StartupClock::Mark("frame on screen");
            // The sound device opens once the board is on screen: opening it costs the start tens
            // of milliseconds, the loading screen is silent, and the music asked for meanwhile
            // starts then.
            if (options.audio && !audio && SceneManager::activeSceneName() == "GamePlay") {
                audio = std::make_unique<OpenAlDevice>();
                if (audio->Open()) Audio::SetDevice(audio.get());
                StartupClock::Mark("audio device");
            }
        }
        Engine::SendApplicationQuit();
        Audio::SetDevice(nullptr);
    }
    CloseWindow();
    return exitCode;
}

int RunScreenshot(const BackEndOptions& options, const std::function<void()>& start) {
    // A fixed step: the picture does not depend on the machine's speed.
    constexpr double kFrameSeconds = 1.0 / 60.0;
    const int frames = options.frames > 0 ? options.frames : 30;
    float dpi = 96;
    if (!HaveDisplay() || !OpenWindow(options.width, options.height, false, false, dpi)) return 1;
    Audio::SetNeverHeard(true);
    int exitCode = 0;
    {
        Renderer renderer;
        OffscreenTarget offscreen;
        // The picture the window would show: the renderer smooths the world as it does there.
        if (!StartRenderer(renderer, options) || !offscreen.Create(options.width, options.height)) exitCode = 1;
        const int width = offscreen.width(), height = offscreen.height();
        if (exitCode == 0) {
            UpdateScreen(width, height, dpi);
            start();
        }
        int frame = 0;
        while (exitCode == 0 && !glfwWindowShouldClose(window.handle) && !Application::quitRequested()) {
            glfwPollEvents();
            UpdateScreen(width, height, dpi);
            Engine::Tick(static_cast<float>(kFrameSeconds));
            offscreen.Bind();
            renderer.Render(width, height);
            if (++frame >= frames) {
                offscreen.Bind();
                if (!WriteFramebufferPng(options.screenshotPath, width, height)) exitCode = 1;
                break;
            }
            glfwSwapBuffers(window.handle);
        }
        Engine::SendApplicationQuit();
    }
    CloseWindow();
    return exitCode;
}
}  // namespace

// A namespace-scope const is local to its file by default; the extern declarations in the header
// make these two visible elsewhere.
const BackEnd kDesktopBackEnd = {"desktop", RunDesktop};
const BackEnd kScreenshotBackEnd = {"screenshot", RunScreenshot};
