#pragma once
#include "platform/render/Gl.h"

// A colour + depth framebuffer of a fixed size: screenshots are taken at the phone's size
// whatever window (or hidden window) the platform could give. The renderer smooths the world
// into it as it does into a window.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Create(int width, int height);
    // For drawing and for glReadPixels.
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};
