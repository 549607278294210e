/*
 * Makes a framebuffer out of a colour and a depth renderbuffer; Create frees what an earlier call
 * made before it builds anew, and on failure leaves the three names at 0.
 */
#include "platform/render/OffscreenTarget.h"

#include <string>

#include "engine/Debug.h"

OffscreenTarget::~OffscreenTarget() {
    Release();
}

void OffscreenTarget::Release() {
    // GL skips the name 0 when deleting, so this also works before the first Create.
    GLuint rbs[] = {color_, depth_};
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(2, rbs);
    fbo_ = color_ = depth_ = 0;
}

bool OffscreenTarget::Create(int width, int height) {
    Release();
    color_ = CreateRenderbuffer(GL_RGBA8, width, height);
    depth_ = CreateRenderbuffer(GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is judged, so success and failure both leave the default
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("Renderer: offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                        " incomplete (status " + std::to_string(status) + ")");
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}
