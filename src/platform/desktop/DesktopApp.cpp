#include "platform/desktop/DesktopApp.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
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
Window window;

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
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    Vec2 p = PointerPixels(x, y);
    Input::QueuePointer(action == GLFW_PRESS ? Input::EventType::Down : Input::EventType::Up, p.x, p.y);
}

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

void UpdateScreen(int width, int height, float dpi) {
    if (Screen::width != width || Screen::height != height) Screen::Set(width, height, dpi);
}

// Pixels per inch of the monitor, for the UI's density; 96 when the monitor does not say.
float MonitorDpi(GLFWmonitor* monitor) {
    int mmWidth = 0, mmHeight = 0;
    glfwGetMonitorPhysicalSize(monitor, &mmWidth, &mmHeight);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode == nullptr || mmWidth <= 0) return 96;
    return static_cast<float>(mode->width) / (static_cast<float>(mmWidth) / 25.4f);
}
}  // namespace

int RunDesktop(const DesktopOptions& options, const std::function<void()>& start) {
    glfwSetErrorCallback(OnError);
    if (glfwInit() == GLFW_FALSE) {
        Debug::LogError("Desktop: cannot start GLFW (is there a display?)");
        return 1;
    }
    const bool screenshot = !options.screenshotPath.empty();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // Screenshots draw into their own multisampled target: a hidden window needs no samples.
    glfwWindowHint(GLFW_SAMPLES, screenshot ? 0 : 4);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    if (screenshot) glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);

    // A phone held upright, shrunk to fit the monitor's work area when needed.
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    int width = options.width, height = options.height;
    float dpi = 96;
    if (monitor != nullptr && !screenshot) {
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
        return 1;
    }
    glfwMakeContextCurrent(window.handle);
    glfwSwapInterval(1);
    glfwSetCursorPosCallback(window.handle, OnCursor);
    glfwSetMouseButtonCallback(window.handle, OnButton);
    glfwSetWindowFocusCallback(window.handle, OnFocus);
    glfwSetFramebufferSizeCallback(window.handle, OnFramebufferSize);
    glfwSetWindowSizeCallback(window.handle, OnWindowSize);
    {
        int w = 0, h = 0;
        glfwGetFramebufferSize(window.handle, &w, &h);
        OnFramebufferSize(window.handle, w, h);
        glfwGetWindowSize(window.handle, &w, &h);
        OnWindowSize(window.handle, w, h);
    }
    Application::platform = "LinuxPlayer";
    platform::InstallOpenUrlHandler();

    int exitCode = 0;
    {
        Renderer renderer;
        if (!renderer.Init()) {
            Debug::LogError("Desktop: the renderer cannot start");
            exitCode = 1;
        }
        std::unique_ptr<OpenAlDevice> audio;
        if (options.audio && !screenshot) {
            audio = std::make_unique<OpenAlDevice>();
            if (audio->Open()) Audio::SetDevice(audio.get());
        }
        OffscreenTarget offscreen;
        if (exitCode == 0 && screenshot && !offscreen.Create(options.width, options.height)) exitCode = 1;

        if (exitCode == 0) {
            int fbWidth = window.framebufferWidth, fbHeight = window.framebufferHeight;
            if (screenshot) fbWidth = options.width, fbHeight = options.height;
            UpdateScreen(fbWidth, fbHeight, dpi);
            start();
        }
        double last = glfwGetTime();
        int frame = 0;
        while (exitCode == 0 && !glfwWindowShouldClose(window.handle) && !Application::quitRequested()) {
            glfwPollEvents();
            int fbWidth = window.framebufferWidth, fbHeight = window.framebufferHeight;
            if (screenshot) {
                fbWidth = offscreen.width();
                fbHeight = offscreen.height();
            }
            if (fbWidth <= 0 || fbHeight <= 0) {  // minimised
                glfwWaitEvents();
                last = glfwGetTime();
                continue;
            }
            UpdateScreen(fbWidth, fbHeight, dpi);

            double now = glfwGetTime();
            // Screenshots use a fixed step, so the picture does not depend on the machine's speed.
            double dt = screenshot ? 1.0 / 60.0 : std::min(now - last, kMaxFrameSeconds);
            last = now;
            Engine::Tick(static_cast<float>(dt));

            if (screenshot) offscreen.Bind();
            renderer.Render(fbWidth, fbHeight);
            ++frame;
            if (screenshot && frame >= options.frames) {
                offscreen.Resolve();
                if (!WriteFramebufferPng(options.screenshotPath, fbWidth, fbHeight)) exitCode = 1;
                break;
            }
            glfwSwapBuffers(window.handle);
        }
        Engine::SendApplicationQuit();
        Audio::SetDevice(nullptr);
    }
    glfwDestroyWindow(window.handle);
    window.handle = nullptr;
    glfwTerminate();
    return exitCode;
}
