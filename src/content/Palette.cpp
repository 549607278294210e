#include "content/Palette.h"

namespace {
// Green, teal, blue, violet, pink, red, orange, yellow, obsidian, pearl: the usual order of
// "rarer is warmer, then special", easy to learn after one merge.
constexpr Color kLevelColors[Palette::kLevels] = {
    Color::Hex(0x74c952), Color::Hex(0x2fbfc4), Color::Hex(0x4a7fe6), Color::Hex(0x9159e0),
    Color::Hex(0xe45aa8), Color::Hex(0xe8473c), Color::Hex(0xf2892a), Color::Hex(0xf5c82e),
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
    return 1.0f + 0.055f * static_cast<float>(Index(lv));
}

Color Palette::Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Palette::Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
