#include "platform/render/OffscreenTarget.h"

#include <string>

#include "engine/Debug.h"

OffscreenTarget::~OffscreenTarget() {
    Release();
}

void OffscreenTarget::Release() {
    GLuint rbs[] = {color_, depth_};
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(2, rbs);
    fbo_ = color_ = depth_ = 0;
}

bool OffscreenTarget::Create(int width, int height) {
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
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
