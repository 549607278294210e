// The renderer's frame budget on the real renderer: the game scene started as the scenario
// runner starts it (15 level-10 allies on the board, four level-3 enemies), in preparation,
// in a fight and on the result screen, drawn by the window's Renderer into an off-screen
// target of a headless GL context (EGL surfaceless, Mesa). Reported per frame: the renderer's
// CPU time on this thread, draw calls, GL calls, uniform uploads and heap allocations, of the
// whole frame and of the renderer alone (which must stay 0 once warm).
//
// The full board's "/4" run draws into a 4x multisampled target resolved once per frame, as the window's
// swap does, and add the frame's whole cost to the driver: the process's CPU time from the
// frame's first call until its pixels are done (llvmpipe shades on threads of its own). On
// one core (`taskset -c 13`) that is what a player's frame costs on a software rasteriser.
//
// With llvmpipe the vertex shaders run on this thread too; run with GALLIUM_NOOP=1 to see
// our own CPU alone (Mesa then drops every draw).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

#include "../AllocCounter.h"
#include "../ThreadCpu.h"
#include "app/sim/SimGame.h"
#include "battle/BattleManager.h"
#include "progress/GlobalConfig.h"
#include "screens/UIController.h"
#include "screens/UIResult.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/render/Renderer.h"

namespace {

constexpr int kWidth = 540, kHeight = 1170;  // the desktop window's size

// A GLES 3 context with no window and no surface: drawing goes into our own framebuffer.
class HeadlessGl {
public:
    // samples: 0 for a plain target, else the window's multisampling (resolved per frame).
    bool Open(int samples) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return Fail("no EGL display");
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        if (!eglChooseConfig(display_, want, &config, 1, &found) || found < 1) return Fail("no GLES 3 config");
        const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, version);
        if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
            return Fail("no surfaceless GLES 3 context");
        // The window's target: colour and depth at the window's size.
        glGenFramebuffers(2, fbo_);
        glGenRenderbuffers(3, rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("no framebuffer");
        if (samples > 0) {
            glBindRenderbuffer(GL_RENDERBUFFER, rb_[2]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_[1]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[2]);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("no resolve target");
            resolve_ = true;
        }
        return true;
    }
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]); }
    // What a swap does to a multisampled window: the samples averaged into the shown picture.
    void Resolve() const {
        if (!resolve_) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_[0]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_[1]);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~HeadlessGl() {
        if (context_ != EGL_NO_CONTEXT) {
            glDeleteFramebuffers(2, fbo_);
            glDeleteRenderbuffers(3, rb_);
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
        if (display_ != EGL_NO_DISPLAY) eglTerminate(display_);
    }
    const std::string& error() const { return error_; }

private:
    bool Fail(const char* what) {
        error_ = what;
        return false;
    }
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint fbo_[2] = {0, 0}, rb_[3] = {0, 0, 0};
    bool resolve_ = false;
    std::string error_;
};

std::string FullBoardDesign() {
    std::string allies, enemies;
    for (int slot = 0; slot < 15; ++slot)
        allies += std::string(slot ? "," : "") + R"({"type":")" + (slot % 2 ? "CHARACTER" : "DINOSAUR") +
                  R"(","lv":10,"posIndex":)" + std::to_string(slot) + "}";
    for (int slot : {1, 3, 6, 8})
        enemies += std::string(enemies.empty() ? "" : ",") + R"({"type":"DINOSAUR","lv":3,"posIndex":)" +
                   std::to_string(slot) + "}";
    return R"({"liLvData":[{"lv":1,"liAOData":[)" + allies + R"(],"liEOData":[)" + enemies + "]}]}";
}

// What the board shows while it is measured.
enum class Scene { Preparation, Fight, Result };

// Moves the laid-out board on to `scene` and lets it settle, drawing every frame through
// `frame` so that the renderer has seen what the scene shows (every pooled label and effect
// at least once) before it is measured. Empty text on success.
std::string Stage(Scene scene, const std::function<double()>& frame) {
    BattleManager& bm = *BattleManager::instance;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) frame();
    };
    if (scene == Scene::Fight) {
        // Nobody may die while we measure: the steady state of a fight is what repeats.
        GlobalConfig& config = *GlobalConfig::instance;
        for (Card& card : config.liDinoCard) card.hp = 1'000'000'000;
        for (Card& card : config.liCharCard) card.hp = 1'000'000'000;
        bm.ReloadLevel();
        UIController::instance->OnClickFight();
        frames(8 * SimGame::kFramesPerSecond);  // engaged: bullets, hits, labels
        return bm.state == G_STATE::BATTLE ? "" : "the fight ended before it was measured";
    }
    if (scene == Scene::Result) {
        UIController::instance->OnClickFight();
        for (int i = 0; i < 60 * SimGame::kFramesPerSecond && bm.state != G_STATE::END; ++i) frame();
        frames(3 * SimGame::kFramesPerSecond);  // the result screen opens and its coins fly
        const UIResult* result = UIController::instance->uiResult;
        if (result == nullptr || !result->gameObject->activeInHierarchy()) return "the result screen did not open";
        return "";
    }
    // A player sits on the board for seconds: by then the ad network has started, built its
    // banner and loaded its first ads, which are start-up work, not a frame's.
    frames(3 * SimGame::kFramesPerSecond);
    return "";
}

// The process's CPU seconds, the driver's shading threads included.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void RenderScene(benchmark::State& state, Scene scene) {
    Debug::SetQuiet(true);
    HeadlessGl gl;
    const int samples = static_cast<int>(state.range(0));
    if (!gl.Open(samples)) {
        state.SkipWithError(("no headless GL: " + gl.error()).c_str());
        return;
    }
    SimLaunchOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.lvDesign = FullBoardDesign();
    options.prefs = {{"is_first_opened", PrefValue(int32_t{1})}, {"tutorial_step", PrefValue(int32_t{3})}};
    const std::string failure = SimGame::Launch(options);
    if (!failure.empty() || BattleManager::instance->liObjAlly.size() != 15) {
        state.SkipWithError(("the full board was not laid out: " + failure).c_str());
        return;
    }
    // What a window runs that the runner skips: posers, team discs, particles, billboards.
    Application::isBatchMode = false;
    Renderer renderer;
    if (!renderer.Init()) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    uint64_t tickAllocs = 0, renderAllocs = 0;
    double pixelSeconds = 0;  // the frames' whole cost, the driver's pixel work included
    auto frame = [&] {
        uint64_t before = alloc_counter::Count();
        Engine::Tick(SimGame::kFrameSeconds);
        tickAllocs += alloc_counter::Count() - before;
        gl.Bind();
        before = alloc_counter::Count();
        const double started = ThreadCpuSeconds(), processStarted = ProcessCpuSeconds();
        renderer.Render(kWidth, kHeight);
        renderAllocs += alloc_counter::Count() - before;
        // The frame's GL work belongs to the frame that asked for it; what the driver allocates
        // to wait for it is not the renderer's (a window swaps instead).
        gl.Resolve();
        glFinish();
        pixelSeconds += ProcessCpuSeconds() - processStarted;
        return ThreadCpuSeconds() - started;
    };
    if (const std::string staged = Stage(scene, frame); !staged.empty()) {
        state.SkipWithError(staged.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) frame();  // shapes uploaded, caches and layouts warm
    tickAllocs = renderAllocs = 0;
    pixelSeconds = 0;

    double cpu = 0;
    uint64_t frames = 0;
    GlCalls calls;
    for (auto _ : state) {
        const double seconds = frame();
        cpu += seconds;
        state.SetIterationTime(seconds);
        calls = renderer.lastFrameCalls();
        ++frames;
    }
    const auto n = static_cast<double>(frames);
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / n;
    state.counters["with_pixels_ms_per_frame"] = pixelSeconds * 1000.0 / n;
    state.counters["draw_calls"] = calls.draws;
    state.counters["gl_calls"] = calls.calls;
    state.counters["uniforms"] = calls.uniforms;
    // The game's step and the renderer's frame (our code and the GL driver's) apart.
    state.counters["allocs_per_frame"] = static_cast<double>(tickAllocs + renderAllocs) / n;
    state.counters["render_allocs_per_frame"] = static_cast<double>(renderAllocs) / n;
    Engine::Reset();
}

void BM_RenderFullBoard(benchmark::State& state) {
    RenderScene(state, Scene::Preparation);
}
void BM_RenderFight(benchmark::State& state) {
    RenderScene(state, Scene::Fight);
}
void BM_RenderResult(benchmark::State& state) {
    RenderScene(state, Scene::Result);
}
// Argument: the target's samples (0 plain, 4 as the window). Only the board still is measured
// with its pixels: the fight and the result screen are staged by playing seconds of frames,
// minutes each when every frame's pixels are shaded too.
BENCHMARK(BM_RenderFullBoard)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderFight)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderResult)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
