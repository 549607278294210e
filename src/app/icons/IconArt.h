#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The home-screen icon: the game's own dinosaur, lit as in play, standing on the board's
// green under the sky. "Round" icons are a badge with clear corners, for launchers that show
// an icon as it is; "maskable" ones fill the square to its edges and keep the figure inside
// the middle circle (radius 40 % of the side) that every launcher's mask leaves visible.
class IconArt {
public:
    enum class Kind { ROUND, MASKABLE };
    struct Image {
        int size = 0;
        std::vector<uint8_t> rgba;  // size x size, rows top to bottom
        uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * size + x) * 4 + 3]; }
    };

    // `scenery` false draws the figure alone on a clear square (the tests measure where it lies).
    static Image Render(int size, Kind kind, bool scenery = true);
    static bool WritePng(const Image& image, const std::string& path);

    // Radius of the maskable icon's safe circle as a fraction of the side.
    static constexpr float kSafeRadius = 0.4f;
};
