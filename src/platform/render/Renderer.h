#pragma once
#include <string>
#include <string_view>

#include "platform/render/Gl.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"
#include "platform/render/WorldTarget.h"

// The one renderer of the windowed back ends (GLES 3 natively, WebGL 2 in browsers): the
// world through the main camera, then the UI. Needs a current GL context.
class Renderer {
public:
    // antialias: how edges are smoothed. "off" leaves it to the output's own samples (a browser
    // canvas has them); "msaa" draws the frame into 4x samples of its own; "post" draws it once
    // per pixel and smooths its edges with a pass over the picture; "auto" is msaa on a graphics
    // card and post on a software GL, which holds samples in the process's memory (20 MB at the
    // phone's size) and pays for each on the CPU.
    bool Init(std::string_view antialias = "off");
    // Draws the engine's current state into the bound framebuffer.
    void Render(int width, int height);
    const std::string& glVersion() const { return glVersion_; }
    int64_t framesDrawn() const { return frames_; }
    // What the last frame cost the GL: calls, draw calls, uniform uploads.
    const GlCalls& lastFrameCalls() const { return lastFrame_; }

private:
    void ReportStats(double renderSeconds);
    WorldRenderer world_;
    WorldTarget worldTarget_;
    UiRenderer ui_;
    std::string glVersion_;
    int64_t frames_ = 0;
    GlCalls lastFrame_;
    // --stats [N]: one line every N frames (default 120) with the frame's GL calls and the
    // renderer's CPU time, so a regression in the frame budget shows while playing.
    int statsEvery_ = 0;
    double statsSeconds_ = 0;
    bool reportedStart_ = false;
};
