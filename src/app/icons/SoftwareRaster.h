#pragma once
#include <vector>

#include "engine/Math.h"

// A small depth-buffered triangle rasteriser on the CPU. The home-screen icons are drawn at
// build time on machines without a GPU (and inside the web toolchain's node), so they cannot
// use the GL renderer; Debian offers no rasteriser library of this size, hence written here.
class SoftwareRaster {
public:
    SoftwareRaster(int width, int height);

    // A triangle in pixel space: x right, y down, z the depth (smaller is nearer). Colours are
    // interpolated across it; both windings are drawn and the depth test sorts the faces.
    void Triangle(const Vec3 (&p)[3], const Color (&c)[3]);

    int width() const { return width_; }
    int height() const { return height_; }
    // Colour and coverage (alpha 0 where nothing was drawn) of one pixel.
    const Color& At(int x, int y) const { return color_[static_cast<size_t>(y) * width_ + x]; }

private:
    int width_, height_;
    std::vector<Color> color_;
    std::vector<float> depth_;
};
