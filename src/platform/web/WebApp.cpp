#include "platform/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/StartupClock.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "platform/OpenUrl.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr double kMaxFrameSeconds = 0.1;
// A start that reaches the board this soon draws no loading frame: the page's own loading look
// (the same picture) stays up meanwhile. Past it the game's loading screen is drawn, as a slow
// network needs. In software GL a 1080x2340 frame with 4x MSAA costs hundreds of milliseconds,
// and each loading frame drawn before the board put that much before the board's first frame.
constexpr double kQuietStartMs = 1000;
// Until the first drawn frame the engine ticks on a short timer rather than on the display's
// frames: nothing is shown, and the start-up's steps (one a frame) follow each other sooner.
constexpr int kQuietTicksPerSecond = 500;
// Browsers send compatibility mouse events after a touch; mouse input is ignored this long
// after the last touch so that a tap is one press, not two.
constexpr double kMouseAfterTouchMs = 800;

struct State {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<OpenAlDevice> audio;
    double lastFrameMs = 0;
    double lastTouchMs = -1e9;
    long touchId = -1;  // the touch that drives the pointer
    int width = 0, height = 0;
    double pixelRatio = 1;
    bool mouseDown = false;
    bool audioResumed = false;
    bool hidden = false, sideways = false, paused = false;
    bool quiet = true;  // no frame drawn yet (see kQuietStartMs)
    bool boardDrawn = false;
    bool skipFrame = false;
    double quietUntilMs = 0;
    int presses = 0, releases = 0;  // as the engine's frames saw them
};
State state;

// clang-format off
EM_JS(void, JsCanvasOrigin, (double* left, double* top), {
    const r = document.getElementById('canvas').getBoundingClientRect();
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});

// The notch and home-bar insets in CSS pixels (the page asks for viewport-fit=cover), read
// through a hidden probe padded by the browser's safe-area variables.
EM_JS(void, JsSafeInsets, (double* left, double* top, double* right, double* bottom), {
    let probe = document.getElementById('rumblox-safe-area');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'rumblox-safe-area';
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
            'pointer-events:none;padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
            'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
        document.body.appendChild(probe);
    }
    const cs = getComputedStyle(probe);
    HEAPF64[left >> 3] = parseFloat(cs.paddingLeft) || 0;
    HEAPF64[top >> 3] = parseFloat(cs.paddingTop) || 0;
    HEAPF64[right >> 3] = parseFloat(cs.paddingRight) || 0;
    HEAPF64[bottom >> 3] = parseFloat(cs.paddingBottom) || 0;
});

// True while the page shows its "turn your phone" screen over the canvas.
EM_JS(int, JsTurnedSideways, (), {
    const el = document.getElementById('turn-phone');
    return el && getComputedStyle(el).display !== 'none' ? 1 : 0;
});

// Reading the canvas's CSS size forces a layout: the page marks when it may have changed
// (window or visual viewport resized, phone turned, canvas box changed, pixel ratio changed)
// and the frame reads it only then.
EM_JS(void, JsWatchCanvasSize, (), {
    Module['rumbloxCanvasMoved'] = 1;
    const mark = () => { Module['rumbloxCanvasMoved'] = 1; };
    addEventListener('resize', mark);
    addEventListener('orientationchange', mark);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', mark);
    if (window.ResizeObserver) new ResizeObserver(mark).observe(document.getElementById('canvas'));
    const watchRatio = () => {
        matchMedia('(resolution: ' + devicePixelRatio + 'dppx)')
            .addEventListener('change', () => { mark(); watchRatio(); }, {once: true});
    };
    watchRatio();
});

EM_JS(int, JsTakeCanvasMoved, (), {
    const moved = Module['rumbloxCanvasMoved'] | 0;
    Module['rumbloxCanvasMoved'] = 0;
    return moved;
});

// The page's own loading look goes once the game has drawn a frame over it (or cannot draw).
EM_JS(void, JsRemovePageLoader, (), {
    const l = document.getElementById('loader');
    if (l) l.remove();
});

// Browsers start audio suspended until a gesture; emscripten's OpenAL keeps its context here.
EM_JS(void, JsResumeAudio, (), {
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state === 'suspended') AL.currentCtx.audioCtx.resume();
});

// What the browser tests read: frames drawn, game seconds, GL version, the pointer as the
// engine saw it. A slow machine draws few frames a second and game time runs slower than the
// clock; tests wait for game seconds.
EM_JS(void, JsReport, (int frames, double gameTime, const char* gl, float x, float y, int down, int presses, int releases), {
    const r = window.rumblox || (window.rumblox = {pointer: {}});
    r.frames = frames;
    r.time = gameTime;
    if (!r.gl) r.gl = UTF8ToString(gl);
    r.pointer.x = x;
    r.pointer.y = y;
    r.pointer.down = !!down;
    r.pointer.presses = presses;
    r.pointer.releases = releases;
});
// The words the UI shows, for the browser tests ("777" on the coin label): one per line.
EM_JS(void, JsReportTexts, (const char* lines), {
    const r = window.rumblox || (window.rumblox = {pointer: {}});
    r.texts = UTF8ToString(lines).split('\n').filter((t) => t.length > 0);
});
// clang-format on

// CSS pixels relative to the canvas -> framebuffer pixels, origin bottom-left.
Vec2 ToPixels(double clientX, double clientY) {
    double left = 0, top = 0;
    JsCanvasOrigin(&left, &top);
    return {static_cast<float>((clientX - left) * state.pixelRatio),
            static_cast<float>(state.height - (clientY - top) * state.pixelRatio)};
}

void Pointer(Input::EventType type, Vec2 p) {
    Input::QueuePointer(type, p.x, p.y);
}

void AfterGesture() {
    if (state.audioResumed || !state.audio) return;
    JsResumeAudio();
    state.audioResumed = true;
}

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* e, void*) {
    state.lastTouchMs = emscripten_get_now();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Vec2 p = ToPixels(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (state.touchId != -1) continue;  // a second finger does not steal the pointer
            state.touchId = t.identifier;
            Input::QueuePointer(Input::EventType::Move, p.x, p.y);
            Pointer(Input::EventType::Down, p);
        } else if (t.identifier == state.touchId) {
            if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Pointer(Input::EventType::Move, p);
            } else {
                Pointer(Input::EventType::Move, p);
                Pointer(Input::EventType::Up, p);
                state.touchId = -1;
                AfterGesture();
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming or compatibility mouse events
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* e, void*) {
    if (state.touchId != -1 || emscripten_get_now() - state.lastTouchMs < kMouseAfterTouchMs) return EM_TRUE;
    if (eventType != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
    Vec2 p = ToPixels(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        state.mouseDown = true;
        Input::QueuePointer(Input::EventType::Move, p.x, p.y);
        Pointer(Input::EventType::Down, p);
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (!state.mouseDown) return EM_FALSE;
        state.mouseDown = false;
        Pointer(Input::EventType::Up, p);
        AfterGesture();
    } else {
        Pointer(Input::EventType::Move, p);
    }
    return EM_TRUE;
}

// Creating the browser's audio context costs a tenth of a second, and a page's audio stays
// silent until the player's first gesture anyway: it opens once the board has been drawn, and
// the music asked for meanwhile starts then. It waits for the frame after the board's first:
// opened in that frame's own callback it held the picture back from the screen as long.
void OpenAudio() {
    state.audio = std::make_unique<OpenAlDevice>();
    if (state.audio->Open()) Audio::SetDevice(state.audio.get());
}

// A hidden page and a phone held sideways both pause the game, as leaving the app would.
void UpdatePause() {
    const bool paused = state.hidden || state.sideways;
    if (paused == state.paused) return;
    state.paused = paused;
    Engine::SendApplicationPause(paused);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    state.hidden = e->hidden != 0;
    UpdatePause();
    return EM_FALSE;
}

// Keeps the drawing buffer at CSS size x device pixel ratio (rotation, zoom, resizes).
void FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    state.pixelRatio = emscripten_get_device_pixel_ratio();
    int w = std::max(1, static_cast<int>(cssWidth * state.pixelRatio + 0.5));
    int h = std::max(1, static_cast<int>(cssHeight * state.pixelRatio + 0.5));
    if (w != state.width || h != state.height) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        state.width = w;
        state.height = h;
    }
    if (Screen::width != w || Screen::height != h) {
        Screen::Set(w, h, static_cast<float>(96 * state.pixelRatio));
        // Insets change with the size (rotation): the HUD keeps clear of the notch and home bar.
        double l = 0, t = 0, r = 0, b = 0;
        JsSafeInsets(&l, &t, &r, &b);
        const double k = state.pixelRatio;
        const float x = static_cast<float>(l * k), y = static_cast<float>(b * k);
        const float sw = std::max(1.0f, static_cast<float>(w - (l + r) * k));
        const float sh = std::max(1.0f, static_cast<float>(h - (t + b) * k));
        Screen::SetSafeArea({x, y, sw, sh});
        state.sideways = JsTurnedSideways() != 0;
        UpdatePause();
    }
}

// The first frame drawn (or the quiet time over): the page's look goes, and the loop follows
// the display's frames from now on. That first picture was drawn from the timer: the browser
// puts it on screen after the next display frame's callback, which therefore does nothing.
void EndQuietStart() {
    state.quiet = false;
    state.skipFrame = true;
    JsRemovePageLoader();
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void Frame() {
    if (state.skipFrame) {
        state.skipFrame = false;
        return;
    }
    if (JsTakeCanvasMoved()) FitCanvas();
    double now = emscripten_get_now();
    double dt = std::min((now - state.lastFrameMs) / 1000.0, kMaxFrameSeconds);
    state.lastFrameMs = now;
    const bool quietOver = state.quiet && now >= state.quietUntilMs;
    // Sideways the board is covered: the battle waits instead of going on unseen (and a phone
    // held sideways from the start does not keep the short timer running).
    if (state.sideways) {
        if (quietOver) EndQuietStart();
        return;
    }
    if (!state.audio && state.boardDrawn) OpenAudio();
    Engine::Tick(static_cast<float>(dt));
    if (Input::GetMouseButtonDown(0)) ++state.presses;
    if (Input::GetMouseButtonUp(0)) ++state.releases;
    const bool board = SceneManager::activeSceneName() == "GamePlay";
    if (!state.quiet || board || quietOver) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        state.renderer->Render(state.width, state.height);
        if (state.renderer->framesDrawn() <= 12) StartupClock::Mark("frame drawn");
        if (state.quiet) EndQuietStart();
        state.boardDrawn = state.boardDrawn || board;
    }
    Vec2 p = Input::pointer();
    JsReport(static_cast<int>(state.renderer->framesDrawn()), Time::time, state.renderer->glVersion().c_str(), p.x, p.y,
             Input::pointerDown() ? 1 : 0, state.presses, state.releases);
    // Twice a second is plenty for a test that waits for a word.
    // The list and the text are kept from one report to the next: a warm frame allocates nothing.
    if (Time::frameCount % 30 == 0) {
        static std::vector<Text*> texts;
        static std::string lines;
        texts.clear();
        lines.clear();
        Engine::FindObjectsOfType(texts);
        for (const Text* t : texts)
            if (!t->text.empty() && t->EffectiveAlpha() > 0.01f) (lines += t->text) += '\n';
        JsReportTexts(lines.c_str());
    }
}

int RunWeb(const BackEndOptions&, const std::function<void()>& start) {
    Application::platform = "WebGL";
    platform::InstallOpenUrlHandler();
    // The drawing buffer gets its size before the context exists: made once at the phone's
    // size rather than at the canvas's default and then again.
    JsWatchCanvasSize();
    JsTakeCanvasMoved();
    FitCanvas();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.depth = EM_TRUE;
    attrs.premultipliedAlpha = EM_FALSE;
    // By default every extension the browser lists is switched on, one synchronous round trip to
    // the GPU process each (30 of them, a tenth to a whole second in software GL): the renderer
    // asks for the one it uses below.
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
        Debug::LogError("Web: this browser gives no WebGL 2 context");
        JsRemovePageLoader();
        return 1;
    }
    StartupClock::Mark("WebGL context");
    // Where the browser offers it, the shaders built next compile on its worker threads.
    emscripten_webgl_enable_extension(gl, "KHR_parallel_shader_compile");
    state.renderer = std::make_unique<Renderer>();
    if (!state.renderer->Init()) {
        Debug::LogError("Web: the renderer cannot start");
        JsRemovePageLoader();
        return 1;
    }
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to a drag that started on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);

    start();
    state.lastFrameMs = emscripten_get_now();
    state.quietUntilMs = state.lastFrameMs + kQuietStartMs;
    // Hands the loop to the browser and does not come back: the page lives on after main. The
    // first frame drawn switches it to the display's frames.
    emscripten_set_main_loop(Frame, kQuietTicksPerSecond, EM_TRUE);
    return 0;
}
}  // namespace

const BackEnd kWebBackEnd = {"web", RunWeb};
