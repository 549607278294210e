#pragma once
#include "platform/render/Gl.h"

// A multisampled colour + depth target some rows high, for drawing a picture band by band:
// each band is drawn at 4 samples a pixel, resolved, and copied into its rows of a plain
// framebuffer. A software GL keeps every sample of a 4x window in the process's memory (about
// 20 MB at 540x1170, twice the window itself); bands of 128 rows give the same edges for a
// tenth of that. A GPU gets one band as high as the picture.
class BandTarget {
public:
    BandTarget() = default;
    ~BandTarget();
    BandTarget(const BandTarget&) = delete;
    BandTarget& operator=(const BandTarget&) = delete;

    // (Re)makes the target for bands `width` x `rows`; false when the GL cannot.
    bool Fit(int width, int rows, int samples = 4);
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }
    // Resolves the band's first `rows` rows into rows bottom.. of framebuffer `target`.
    void CopyInto(GLuint target, int bottom, int rows) const;
    int width() const { return width_; }
    int rows() const { return rows_; }

private:
    void Release();
    GLuint drawFbo_ = 0, resolveFbo_ = 0, color_ = 0, depth_ = 0, resolved_ = 0;
    int width_ = 0, rows_ = 0, samples_ = 0;
};
