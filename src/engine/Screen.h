#pragma once
#include "engine/Math.h"

// The device's screen as the back end reports it; headless runs set any shape.
class Screen {
public:
    static inline int width = 1080;
    static inline int height = 2340;
    static inline float dpi = 440;
    static inline Rect safeArea{0, 0, 1080, 2340};  // pixels, origin bottom-left
    static void Set(int w, int h, float dotsPerInch) {
        width = w;
        height = h;
        dpi = dotsPerInch;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    static void SetSafeArea(Rect r) { safeArea = r; }
};
