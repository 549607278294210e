/*
 * Keeps two framebuffers of one size: a multisampled one that a band is drawn into, and a
 * single-sample one that it is resolved into. Fit must succeed before drawing; it reuses the
 * buffers while the size and sample count stay the same and otherwise builds them anew. CopyInto
 * then carries the finished band through the second framebuffer into the target picture.
 */
#include "platform/render/BandTarget.h"

#include <string>

#include "engine/Debug.h"

BandTarget::~BandTarget() {
    Release();
}

// GL ignores the name 0 in deletes, so this also works on an empty or half-built target.
void BandTarget::Release() {
    GLuint fbos[] = {drawFbo_, resolveFbo_};
    GLuint rbs[] = {color_, depth_, resolved_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    drawFbo_ = resolveFbo_ = color_ = depth_ = resolved_ = 0;
    width_ = rows_ = 0;
}

bool BandTarget::Fit(int width, int rows, int samples) {
    // The drawFbo_ test matters after Release: the sizes are then 0, and a request for 0 x 0 could
    // otherwise pass as already made.
    if (width == width_ && rows == rows_ && samples == samples_ && drawFbo_ != 0) return true;
    Release();
    if (width <= 0 || rows <= 0) return false;
    // Remembered because building binds other framebuffers; the caller's is bound again before any
    // return below.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const GLenum drawStatus = CreateMultisampleTarget(width, rows, samples, drawFbo_, color_, depth_);
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolved_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolved_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, rows);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
    const GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (drawStatus != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("Renderer: band target " + std::to_string(width) + "x" + std::to_string(rows) +
                        " incomplete (status " + std::to_string(drawStatus) + ", " +
                        std::to_string(resolveStatus) + ")");
        Release();
        return false;
    }
    // Recorded only on success, so a failed size is tried again at the next call.
    width_ = width;
    rows_ = rows;
    samples_ = samples;
    return true;
}

void BandTarget::CopyInto(GLuint target, int bottom, int rows) const {
    // GLES resolves samples only between rectangles at the same place, so the band is resolved
    // where it is and then copied to its rows.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, rows, 0, 0, width_, rows, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // A last band may be shorter: 300 rows in bands of 128 end with bottom 256 and rows 44,
    // filling rows 256 to 299. The target stays bound for drawing and resolveFbo_ for reading.
    glBlitFramebuffer(0, 0, width_, rows, 0, bottom, width_, bottom + rows, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
