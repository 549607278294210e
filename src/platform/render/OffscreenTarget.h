#pragma once
#include "platform/render/Gl.h"

// A multisampled colour + depth framebuffer of a fixed size, resolved into a plain one for
// reading: screenshots are taken at the phone's size, anti-aliased like the window, whatever
// window (or hidden window) the platform could give.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Create(int width, int height, int samples = 4);
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }
    // Resolves the samples and leaves the result bound for glReadPixels.
    void Resolve() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    GLuint drawFbo_ = 0, readFbo_ = 0, color_ = 0, depth_ = 0, resolved_ = 0;
    int width_ = 0, height_ = 0;
};
