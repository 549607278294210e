/*
 * Fills triangles into a colour and a depth buffer, keeping the nearest surface at each pixel
 * centre. Depth starts at infinity, so the first triangle over a pixel is kept until a nearer one
 * comes. Nothing clears the buffers afterwards, so one object holds one picture.
 */
#include "app/icons/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

SoftwareRaster::SoftwareRaster(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      color_(static_cast<size_t>(width_) * height_, Color{0, 0, 0, 0}),
      depth_(color_.size(), std::numeric_limits<float>::infinity()) {}

void SoftwareRaster::Triangle(const Vec3 (&p)[3], const Color (&c)[3]) {
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    // A triangle with no area covers nothing and would make the weights below divide by zero.
    if (std::fabs(area) < 1e-12f) return;
    const float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    // Clamping keeps the buffer index in range; a triangle wholly outside gives an empty loop.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))),
              x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))),
              y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
    auto edge = [](Vec3 a, Vec3 b, float x, float y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            // Barycentric weights, positive inside whatever the winding.
            const float w0 = edge(p[1], p[2], px, py) / area;
            const float w1 = edge(p[2], p[0], px, py) / area;
            const float w2 = 1.0f - w0 - w1;
            // With corners (0,0), (4,0), (0,4) the area term is 16 and pixel (0,0) gets weights
            // 0.75, 0.125, 0.125. A zero weight counts as inside, so neighbours leave no gap along
            // a shared edge.
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
            const size_t i = static_cast<size_t>(y) * width_ + x;
            if (z >= depth_[i]) continue;
            depth_[i] = z;
            color_[i] =
                Color{w0 * c[0].r + w1 * c[1].r + w2 * c[2].r, w0 * c[0].g + w1 * c[1].g + w2 * c[2].g,
                      w0 * c[0].b + w1 * c[1].b + w2 * c[2].b, 1.0f};
        }
    }
}
