#include "content/Palette.h"

namespace {
// Azure, violet, pink, red, orange, gold, bronze, cyan, obsidian, pearl: cool to warm, then
// the special two. None is close to the green or salmon tiles, so a unit never melts into its
// slot.
constexpr Color kLevelColors[Palette::kLevels] = {
    Color::Hex(0x3d9be9), Color::Hex(0x8a5ce6), Color::Hex(0xe2539c), Color::Hex(0xe5443a),
    Color::Hex(0xf08a24), Color::Hex(0xf5c526), Color::Hex(0xb9773f), Color::Hex(0x1fc2c2),
    Color::Hex(0x3b3f55), Color::Hex(0xf4efe2),
};

int Index(int lv) {
    return Clamp(lv, 1, Palette::kLevels) - 1;
}
}  // namespace

Color Palette::Level(int lv) {
    return kLevelColors[Index(lv)];
}

Color Palette::LevelDark(int lv) {
    // The two pale ends need a contrasting trim rather than a darker shade of themselves.
    if (Index(lv) == 8) return Color::Hex(0xb04cff);
    if (Index(lv) == 9) return Color::Hex(0xe0a81c);
    return Shade(Level(lv), 0.62f);
}

Color Palette::LevelLight(int lv) {
    return Mix(Level(lv), Color{1, 1, 1}, 0.45f);
}

float Palette::LevelScale(int lv) {
    return 1.0f + 0.045f * static_cast<float>(Index(lv));
}

Color Palette::Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Palette::Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
