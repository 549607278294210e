/*
 * Renders into multisampled renderbuffers and resolves them into a single-sampled one, since
 * glReadPixels cannot read a multisampled framebuffer. The order is Create, Bind, draw, Resolve,
 * then read. The draw framebuffer holds sampled colour and depth, the read framebuffer the
 * resolved colour alone.
 */
#include "platform/render/OffscreenTarget.h"

#include <algorithm>
#include <string>

#include "engine/Debug.h"

OffscreenTarget::~OffscreenTarget() {
    Release();
}

// Deleting name 0 does nothing, and the names are zeroed afterwards, so Create, its failure path
// and the destructor can each call this whatever exists.
void OffscreenTarget::Release() {
    GLuint fbos[] = {drawFbo_, readFbo_};
    GLuint rbs[] = {color_, depth_, resolved_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    drawFbo_ = readFbo_ = color_ = depth_ = resolved_ = 0;
}

bool OffscreenTarget::Create(int width, int height, int samples) {
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a limit of 8 the default 4 stays 4; with a limit of 2 it becomes 2. Colour and depth
    // share the result because mixed sample counts make a framebuffer incomplete.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    glGenFramebuffers(1, &drawFbo_);
    glGenFramebuffers(1, &readFbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glGenRenderbuffers(1, &resolved_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, resolved_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
    GLenum readStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves framebuffer 0 bound, so the caller has to Bind before drawing here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (drawStatus != GL_FRAMEBUFFER_COMPLETE || readStatus != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("Renderer: offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                        " incomplete (status " + std::to_string(drawStatus) + ", " +
                        std::to_string(readStatus) + ")");
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void OffscreenTarget::Resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo_);
    // Resolving samples requires the source and destination rectangles to be equal.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // This sets both the read and draw bindings, so further drawing into the samples needs another
    // Bind.
    glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
}
