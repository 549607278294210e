#pragma once
class UIController;

// The game scene's HUD for a portrait phone, built in code: the level caption, the coin total,
// the row of ten progress markers, the settings button (always), and in the preparation group
// the card button, the four purchase buttons and the big fight button. The canvas always holds
// the whole 1080 x 1920 reference (taller phones get more height between the top bar and the
// buttons, tablets more width) and keeps inside the screen's safe area. The router sits on the canvas, so the
// popups it opens are drawn over the whole HUD.
class HudBuilder {
public:
    static constexpr int kMarkers = 10;
    static UIController* Build();

    // Object names, for tools and tests that press the buttons as a player does.
    static constexpr const char* kFight = "btnFight";
    static constexpr const char* kDinoCoin = "btnSpawnDinoCoin";
    static constexpr const char* kDinoAds = "btnSpawnDinoAds";
    static constexpr const char* kCharCoin = "btnSpawnCharCoin";
    static constexpr const char* kCharAds = "btnSpawnCharAds";
    static constexpr const char* kCards = "btnCard";
    static constexpr const char* kSettings = "btnSetting";
};
