#pragma once
#include "engine/Math.h"

// One colour per unit level, shared by both kinds, so that a level-4 dinosaur and a level-4
// warrior read as "the same rank" at a glance; the silhouette tells the kind. Units also grow
// gently with their level.
class Palette {
public:
    static constexpr int kLevels = 10;
    // Clamped to 1..10, so a bad level still draws something.
    static Color Level(int lv);
    static Color LevelDark(int lv);   // spikes, boots, trims
    static Color LevelLight(int lv);  // belly, highlights
    static float LevelScale(int lv);  // 1 at level 1, about 1.4 at level 10

    static Color Shade(Color c, float k);         // k < 1 darker
    static Color Mix(Color a, Color b, float t);  // alpha kept from a
    static constexpr Color kSkin = Color::Hex(0xf1c7a0);
    static constexpr Color kEyeWhite = Color::Hex(0xffffff);
    static constexpr Color kPupil = Color::Hex(0x1b1b24);
    static constexpr Color kTooth = Color::Hex(0xfff8e6);
    static constexpr Color kMetal = Color::Hex(0x9aa3b5);
    static constexpr Color kLeather = Color::Hex(0x6b4a32);
    static constexpr Color kAlly = Color::Hex(0x52d26a);
    static constexpr Color kEnemy = Color::Hex(0xf0504a);
    static constexpr Color kCoin = Color::Hex(0xffd23f);
    static constexpr Color kBoardLight = Color::Hex(0x9fd977);
    static constexpr Color kBoardDark = Color::Hex(0x86c462);
    // Behind every popup and full-screen panel: one dimness, whichever screen opens.
    static constexpr Color kBackdrop = Color::Hex(0x070b18, 0.8f);
};
