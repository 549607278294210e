#pragma once

// How the UI font's signed-distance-field atlas is baked: shared by the build-time bake tool
// and the renderer that draws with its output.
struct FontBakeParams {
    static constexpr float kBakeSize = 32;  // pixels of em height in the atlas
    static constexpr int kPadding = 6;      // SDF reach beyond the outline, atlas pixels
    static constexpr float kOnEdge = 128;
    static constexpr float kDistScale = kOnEdge / kPadding;  // atlas value per atlas pixel
    static constexpr int kAtlasWidth = 512;
    static constexpr unsigned kAsciiFirst = 32, kAsciiLast = 126;  // always baked; '?' is the fallback
};
