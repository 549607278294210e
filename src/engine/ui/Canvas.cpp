/*
 * Derives a canvas's scale and its size in canvas units from the screen or its safe area.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"

Rect Canvas::screenRect() const {
    if (fitSafeArea) return Screen::safeArea;
    return {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    Rect r = scaleToSafeArea ? Screen::safeArea : screenRect();
    if (expand)
        return std::min(std::max(1.0f, r.width) / referenceResolution.x,
                        std::max(1.0f, r.height) / referenceResolution.y);
    // Averaging logarithms balances ratios: at weight 0.5, a width ratio of 2 and a height ratio
    // of 0.5 give 1 and -1, so the scale is 2^0 = 1. The floor of one pixel keeps log2 finite.
    float lw = std::log2(std::max(1.0f, r.width) / referenceResolution.x);
    float lh = std::log2(std::max(1.0f, r.height) / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Vec2 Canvas::canvasSize() const {
    Rect r = screenRect();
    float k = scaleFactor();
    return {r.width / k, r.height / k};
}

Vec2 Canvas::screenOrigin() const {
    Rect r = screenRect();
    return {r.x, r.y};
}
