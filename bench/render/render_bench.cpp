// The renderer's frame budget on the real renderer: the game scene started as the scenario
// runner starts it (15 level-10 allies on the board, four level-3 enemies), drawn by the
// window's Renderer into an off-screen target of a headless GL context (EGL surfaceless,
// Mesa). Reported per frame: the renderer's CPU time on this thread, draw calls, GL calls,
// uniform uploads and heap allocations (which must stay 0 once warm).
//
// With llvmpipe the vertex shaders run on this thread too; run with GALLIUM_NOOP=1 to see
// our own CPU alone (Mesa then drops every draw).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "../AllocCounter.h"
#include "../ThreadCpu.h"
#include "app/sim/SimGame.h"
#include "battle/BattleManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/render/Renderer.h"

namespace {

constexpr int kWidth = 540, kHeight = 1170;  // the desktop window's size

// A GLES 3 context with no window and no surface: drawing goes into our own framebuffer.
class HeadlessGl {
public:
    bool Open() {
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
        // The window's target without its multisampling: colour and depth at the window's size.
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("no framebuffer");
        return true;
    }
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    ~HeadlessGl() {
        if (context_ != EGL_NO_CONTEXT) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(2, rb_);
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
    GLuint fbo_ = 0, rb_[2] = {0, 0};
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

void BM_RenderFullBoard(benchmark::State& state) {
    Debug::SetQuiet(true);
    HeadlessGl gl;
    if (!gl.Open()) {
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
    auto frame = [&] {
        Engine::Tick(SimGame::kFrameSeconds);
        gl.Bind();
        const double started = ThreadCpuSeconds();
        renderer.Render(kWidth, kHeight);
        glFinish();  // the frame's GL work belongs to the frame that asked for it
        return ThreadCpuSeconds() - started;
    };
    for (int i = 0; i < 30; ++i) frame();  // shapes uploaded, caches and layouts warm

    double cpu = 0;
    uint64_t allocs = 0, frames = 0;
    GlCalls calls;
    for (auto _ : state) {
        const uint64_t before = alloc_counter::Count();
        const double seconds = frame();
        allocs += alloc_counter::Count() - before;
        cpu += seconds;
        state.SetIterationTime(seconds);
        calls = renderer.lastFrameCalls();
        ++frames;
    }
    const auto n = static_cast<double>(frames);
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / n;
    state.counters["draw_calls"] = calls.draws;
    state.counters["gl_calls"] = calls.calls;
    state.counters["uniforms"] = calls.uniforms;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    Engine::Reset();
}
BENCHMARK(BM_RenderFullBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
