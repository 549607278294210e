#pragma once
#include <string>

#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"

// The one renderer of the windowed back ends (GLES 3 natively, WebGL 2 in browsers): the
// world through the main camera, then the UI. Needs a current GL context.
class Renderer {
public:
    bool Init();
    // Draws the engine's current state into the bound framebuffer.
    void Render(int width, int height);
    const std::string& glVersion() const { return glVersion_; }
    int64_t framesDrawn() const { return frames_; }

private:
    WorldRenderer world_;
    UiRenderer ui_;
    std::string glVersion_;
    int64_t frames_ = 0;
};
